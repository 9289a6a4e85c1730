/*
 * Rewrites two columns of a file dialog's list through an identity proxy. Sizes and modification
 * dates are formatted with the default QLocale, and every other cell passes through unchanged.
 */
#include "filelistlocale.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace ondula::platform {

namespace {

// The file system model's columns that the locale writes.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

class FileListInLocale final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Other roles, and sources that are not a file system model, get the source's own data.
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        // The file system model's isDir, size and lastModified take its own indexes, not the
        // proxy's.
        const QModelIndex source = mapToSource(index);
        // A folder's size is left blank, as Qt leaves it.
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        if (index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

// The dialog is the proxy's parent, so the proxy is deleted with the dialog.
void listFilesInProgramLocale(QFileDialog& dialog) { dialog.setProxyModel(new FileListInLocale(&dialog)); }

} // namespace ondula::platform

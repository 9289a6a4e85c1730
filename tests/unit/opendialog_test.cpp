#include "opendialog.h"

#include <QFileDialog>

#include <gtest/gtest.h>

using namespace ondula::platform;

namespace {

// Every file that may carry a scene, and no BMP, which has no place for one.
TEST(OpenDialog, OffersTheFilesThatCarryAScene)
{
    OpenDialog openDialog;
    QStringList filters;
    openDialog.setRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        filters = dialog.nameFilters();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(openDialog.Execute(nullptr).isEmpty());
    EXPECT_EQ(filters, QStringList({"シーンと画像 (*.png *.gif *.jpg *.jpeg *.tif *.tiff *.webp *.svg *.pdf *.ondula)",
                                    "すべてのファイル (*)"}));
}

} // namespace

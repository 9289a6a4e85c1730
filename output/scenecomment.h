#pragma once

#include <QByteArrayView>

#include <optional>

namespace ondula::output {

// What begins a comment that holds the scene, or a piece of it: JPEG's COM
// segments and GIF's comment extension. Its NUL ends it, so that no text a
// person writes can be taken for it.
inline constexpr QByteArrayView kSceneCommentMark("ondula-scene", sizeof "ondula-scene");

// What follows the mark in a comment's data, or std::nullopt when the
// comment is not marked.
inline std::optional<QByteArrayView> sceneAfterMark(QByteArrayView comment)
{
    if (!comment.startsWith(kSceneCommentMark))
        return std::nullopt;
    return comment.sliced(kSceneCommentMark.size());
}

} // namespace ondula::output

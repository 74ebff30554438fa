#pragma once

// A picture panel (Picture2): a label that shows one picture at its natural
// size. To a screen reader it is an image from the start, with an empty
// picture or a real one: a plain QLabel says "label" until it holds a pixmap
// and then turns into an image without telling anyone. It also offers the
// Image interface: what the picture shows (the panel's accessible
// description), its size and its place on the screen.

#include <QLabel>

namespace zorvel {

class PicturePanel : public QLabel {
    Q_OBJECT

public:
    explicit PicturePanel(QWidget *parent = nullptr);
};

} // namespace zorvel

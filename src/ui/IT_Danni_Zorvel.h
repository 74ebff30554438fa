#pragma once

// The album's one window. It places the controls at their layout rectangles
// (ui/Geometry.h), builds the menus from the album (content/Album.h), and
// wires each leaf menu item to its group's handler. A handler asks the pure
// views (views/Views.h) what to show, applies it to the controls, and lets the
// background painter (paint/Bands.h) draw on the surface behind the controls
// (ui/BackgroundSurface.h), which keeps what was drawn across repaints.

#include <QList>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;

namespace zorvel {

class Album;
class BackgroundSurface;
class EmojiFace;
class RandomSource;

class IT_Danni_Zorvel : public QMainWindow {
    Q_OBJECT

public:
    explicit IT_Danni_Zorvel(const Album &album, QWidget *parent = nullptr);
    // The window keeps a reference to the album: it must outlive the window.
    IT_Danni_Zorvel(Album &&, QWidget * = nullptr) = delete;
    ~IT_Danni_Zorvel() override;

    // The participant chosen last (-1 before the first), which decides the
    // orientation of the bands.
    std::int16_t selectedParticipant() const { return m_list3ListIndex; }

    // Tests replace the fixed random sequence with one they script.
    void setRandomSource(std::unique_ptr<RandomSource> random);

    // The window's outer width, frame included, in twips: the band painter's
    // measure for pitch and line length.
    float widthTwips() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    // Menu handlers, called with the zero-based index of the chosen item. Only
    // the menu items call them; tests trigger the items as a user does.
    void Uchastnik_Click(int Index);
    void godin_a_Click(int Index);
    void godin_b_Click(int Index);
    void godin_c_Click(int Index);
    void godin_d_Click(int Index);
    void godin_e_Click(int Index);

    // The two views: a participant's page (sample photo, hero, their captions
    // and the colour swatch) or an archive photo. Each shows exactly the
    // controls the other hides.
    enum class View { Participant, Archive };
    void showView(View view);

    void createControls();
    void colourCaptions();
    void createMenus();
    void showArchivePhoto(int year, int Index);
    void showPicture(QLabel *panel, const QString &path);

    void ResetView();
    void ClearBackground();
    void PaintParticipantBackground();

    const Album &m_album;
    std::unique_ptr<RandomSource> m_random;
    std::int16_t m_list3ListIndex = -1;

    BackgroundSurface *m_surface = nullptr;
    std::array<QLabel *, 4> m_label1{};
    std::array<QLabel *, 3> m_picture2{};
    QPlainTextEdit *m_text1 = nullptr;
    EmojiFace *m_emojiFace = nullptr;
    std::array<QMenu *, 2> m_spisyk{};
    QList<QMenu *> m_godi;
};

} // namespace zorvel

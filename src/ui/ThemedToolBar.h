// The main window's toolbar: large buttons with full-colour images whose hot, pressed and
// disabled looks are drawn from one image strip over the style's tool-button panels, and
// drawn again when the palette or the style changes. While the mouse button is held on a
// button, the toolbar shows its pressed look.
#pragma once

#include <QToolBar>
#include <vector>

#include "resource.h"
#include "ui/ToolBarImageSet.h"

class QAction;
class QToolButton;

class CThemedToolBar : public QToolBar {
    Q_OBJECT

public:
    // `pngStripId` is the PNG strip the images come from.
    explicit CThemedToolBar(QWidget* parent = nullptr, int pngStripId = IDB_TOOLBAR_PNG);

    // Makes the buttons of toolbar resource `id`, each action carrying its command id as its
    // data, and their images: from the PNG strip, or else from the bitmap of the same id as
    // the resource. False when the resource is missing or neither strip yields images.
    bool LoadThemedToolBar(int id);

    // The buttons in image-index order.
    const std::vector<QAction*>& Buttons() const { return m_buttons; }
    const ToolBarImageSet& Images() const { return m_images; }
    // Image index of the button held down, -1 when none.
    int PressedImage() const { return m_nPressed; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives each button its normal, hot and disabled images.
    void ApplyImages();
    void ApplyImage(int index);
    // Keeps a copy of each image that a press replaces, and of each pressed image.
    void FillPressedCopies();
    void PutPressedImageBack();
    int ImageIndexOf(const QToolButton* button) const;

    ToolBarImageSet m_images;
    // The list whose image a press replaces: a held button under the pointer shows its hot
    // image.
    static constexpr int kPressedShownIn = ToolBarImageSet::HotList;
    ToolBarImageSet::ImageList m_ilRestore;
    ToolBarImageSet::ImageList m_ilPressed;
    int m_nPressed = -1;
    int m_nImageHeight = -1;
    int m_nImageWidth = -1;
    int m_nButtonCount = -1;
    int m_nPngStripId;
    std::vector<QAction*> m_buttons;
};

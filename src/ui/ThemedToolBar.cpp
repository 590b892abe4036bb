/*
 * Builds a toolbar from a resource and keeps each button's icon in step with the image lists in
 * `m_images`. Loading makes the actions first, then the lists, then the icons, and last the copies
 * that a press needs. An event filter on the buttons swaps the pressed image into the hot list on
 * a left press and puts the hot one back on release or when the pointer leaves. A button's place
 * in `m_buttons` is also its image's place in the lists.
 */
#include "ui/ThemedToolBar.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

#include "images/ToolBarResource.h"

namespace {

// A button is its image plus 8 pixels across and 7 down.
constexpr int kButtonExtraWidth = 8;
constexpr int kButtonExtraHeight = 7;

// Qt reports the second press of a quick pair as a double click instead of a press, so both types
// count.
bool IsLeftPress(const QEvent* event) {
    return (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) &&
           static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

}  // namespace

CThemedToolBar::CThemedToolBar(QWidget* parent, int pngStripId)
    : QToolBar(parent), m_images(this), m_nPngStripId(pngStripId) {}

bool CThemedToolBar::LoadThemedToolBar(int id) {
    const ToolBarResource* resource = FindToolBarResource(id);
    if (!resource)
        return false;

    // clear() takes the actions off the toolbar without deleting them, so the list is taken first
    // and the old actions are deleted afterwards.
    const QList<QAction*> previous = actions();
    clear();
    qDeleteAll(previous);
    m_buttons.clear();
    m_nPressed = -1;
    m_nImageWidth = resource->imageWidth;
    m_nImageHeight = resource->imageHeight;
    // Separators are counted too, so this can exceed the number of buttons; the image set uses it
    // only to reserve room.
    m_nButtonCount = static_cast<int>(resource->items.size());
    setIconSize(QSize(m_nImageWidth, m_nImageHeight));
    for (const int command : resource->items) {
        // Command 0 is a separator and uses up no image: for the items 5, 0, 6 the two buttons get
        // images 0 and 1.
        if (command == 0) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(QString());
        action->setData(command);
        QWidget* button = widgetForAction(action);
        button->setFixedSize(m_nImageWidth + kButtonExtraWidth,
                             m_nImageHeight + kButtonExtraHeight);
        button->installEventFilter(this);
        m_buttons.push_back(action);
    }

    // The image size must be set before either strip is loaded, because both loaders refuse while
    // it is empty.
    if (!m_images.CreateLists(m_nImageWidth, m_nImageHeight, m_nButtonCount))
        return false;
    if (!m_images.LoadPngStrip(m_nPngStripId) && !m_images.LoadBitmapStrip(id))
        return false;
    ApplyImages();
    FillPressedCopies();
    return true;
}

void CThemedToolBar::ApplyImages() {
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i)
        ApplyImage(i);
}

void CThemedToolBar::ApplyImage(int index) {
    QIcon icon;
    const struct {
        int list;
        QIcon::Mode mode;
    } modes[] = {
        {ToolBarImageSet::NormalList, QIcon::Normal},
        {ToolBarImageSet::HotList, QIcon::Active},
        {ToolBarImageSet::DisabledList, QIcon::Disabled},
    };
    for (const auto& m : modes) {
        const ToolBarImageSet::ImageList& list = m_images.GetList(m.list);
        if (index < static_cast<int>(list.size()))
            icon.addPixmap(QPixmap::fromImage(list[index]), m.mode);
    }
    m_buttons[index]->setIcon(icon);
}

// The lists are copied by value, so later swaps in the hot list do not reach these copies. They
// have to be taken again whenever the lists are rebuilt.
void CThemedToolBar::FillPressedCopies() {
    m_ilRestore = m_images.GetList(kPressedShownIn);
    m_ilPressed = m_images.GetList(ToolBarImageSet::PressedList);
}

int CThemedToolBar::ImageIndexOf(const QToolButton* button) const {
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i)
        if (button->defaultAction() == m_buttons[i])
            return i;
    return -1;
}

void CThemedToolBar::PutPressedImageBack() {
    // A release and a leave can follow one another for the same press; the second finds -1 and
    // does nothing.
    if (m_nPressed == -1)
        return;
    if (m_nPressed < static_cast<int>(m_ilRestore.size())) {
        m_images.ReplaceImage(kPressedShownIn, m_nPressed, m_ilRestore[m_nPressed]);
        ApplyImage(m_nPressed);
    }
    m_nPressed = -1;
}

bool CThemedToolBar::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button)
        return QToolBar::eventFilter(watched, event);
    if (IsLeftPress(event) && button->isEnabled()) {
        const int index = ImageIndexOf(button);
        if (index != -1 && index < static_cast<int>(m_ilPressed.size())) {
            m_nPressed = index;
            m_images.ReplaceImage(kPressedShownIn, index, m_ilPressed[index]);
            ApplyImage(index);
        }
    } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Leave) {
        PutPressedImageBack();
    } else if (event->type() == QEvent::MouseMove && m_nPressed != -1) {
        // Held and moved off the button: the press no longer counts, and the look goes back.
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!button->rect().contains(pos))
            PutPressedImageBack();
    }
    return QToolBar::eventFilter(watched, event);  // the button handles the event as usual
}

void CThemedToolBar::changeEvent(QEvent* event) {
    QToolBar::changeEvent(event);
    const bool lookChanged =
        event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange;
    if (!lookChanged || m_buttons.empty())
        return;
    // The looks are drawn again on the new colours and panels; the bitmap is not tried here.
    m_images.LoadPngStrip(m_nPngStripId);
    // This also runs when the strip could not be loaded: the lists are then unchanged and the same
    // images are set again.
    ApplyImages();
    FillPressedCopies();
    update();
}

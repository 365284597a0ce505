/*
 * Refills the two profile combo boxes from the profile table, clearing each first. Both go through
 * one helper that adds a caption with its picture.
 */
#include "converter/ui/profile_boxes.h"

#include <QComboBox>
#include <QIcon>

namespace queue {

namespace {

void addItem(QComboBox* box, const QVector<QPixmap>& pictures, int picture, const QString& text) {
    // value() gives a null pixmap for an index outside the list, so such an entry gets its text
    // without an icon.
    const QPixmap pic = pictures.value(picture);
    box->addItem(pic.isNull() ? QIcon() : QIcon(pic), text);
}

} // namespace

void fillProfileGroupBox(QComboBox* box, const ProfileList& list,
                         const QVector<QPixmap>& pictures) {
    box->clear();
    for (const ProfileGroup& g : list.groups)
        addItem(box, pictures, g.imageIndex, g.caption);
}

void fillProfileBox(QComboBox* box, const ProfileList& list, int group,
                    const QVector<QPixmap>& pictures) {
    box->clear();
    for (const ProfileItem& item : profileItemsOfGroup(list, group))
        addItem(box, pictures, item.imageIndex, item.caption);
    if (box->count() > 0)
        box->setCurrentIndex(0);
}

} // namespace queue

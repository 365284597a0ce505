#pragma once
// The two profile choosers as the main window and the output settings window fill them from
// the profile table: groups (caption and group picture), and the profiles of one group (title
// and profile picture). Selections are left to the caller.
//
// Main thread only.

#include "converter/queue/profile_list.h"

#include <QPixmap>
#include <QVector>

class QComboBox;

namespace queue {

void fillProfileGroupBox(QComboBox* box, const ProfileList& list, const QVector<QPixmap>& pictures);
// The first profile is selected when there is one.
void fillProfileBox(QComboBox* box, const ProfileList& list, int group,
                    const QVector<QPixmap>& pictures);

} // namespace queue

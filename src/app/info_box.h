// The about box "Info": title, "BETA", the version and date, a warranty disclaimer and a picture.
// Modeless and single: asking for it while it is open brings the same box to the front.
#pragma once

#include <QDialog>
#include <QPointer>

namespace vorsta {

class InfoBox : public QDialog {
  Q_OBJECT

 public:
  explicit InfoBox(QWidget* owner);
};

// Shows the box of `box`, creating it when there is none (it deletes itself when closed).
void ShowInfoBox(QPointer<InfoBox>& box, QWidget* owner);

}  // namespace vorsta

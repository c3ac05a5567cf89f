// A fresh window over a session of its own for each test, its controls found by object name.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QtGlobal>

#include "decode/session.h"
#include "ui/main_window.h"

namespace vorsta::test {

// The control with this object name; a test without it cannot go on.
template <typename Widget>
Widget* FindControl(const QObject& window, const QString& name) {
  auto* widget = window.findChild<Widget*>(name);
  if (widget == nullptr) qFatal("no control named %s", qPrintable(name));
  return widget;
}

struct WindowUnderTest {
  Session session;
  MainWindow window{session};

  WindowUnderTest() { window.InitChannelCatalogue(); }

  template <typename Widget>
  Widget* Find(const char* name) const {
    return FindControl<Widget>(window, QString::fromLatin1(name));
  }
  QString Text(const char* name) const { return Find<QLineEdit>(name)->text(); }
  void Trigger(const char* action) const { Find<QAction>(action)->trigger(); }
};

}  // namespace vorsta::test

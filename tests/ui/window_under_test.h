// A fresh window over a session of its own for each test, its controls found by object name.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QtGlobal>

#include "decode/session.h"
#include "ui/main_window.h"

namespace vorsta::test {

struct WindowUnderTest {
  Session session;
  MainWindow window{session};

  WindowUnderTest() { window.InitChannelCatalogue(); }

  template <typename Widget>
  Widget* Find(const char* name) const {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) qFatal("no control named %s", name);
    return widget;
  }
  QString Text(const char* name) const { return Find<QLineEdit>(name)->text(); }
  void Trigger(const char* action) const { Find<QAction>(action)->trigger(); }
};

}  // namespace vorsta::test

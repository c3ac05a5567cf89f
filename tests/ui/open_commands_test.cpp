// The open commands on the window, with the file dialog replaced by a stand-in: what a load shows,
// that a cancelled dialog changes nothing, the KISS order, logs from the command line and from a
// drop, and that no load starts inside another.
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "export/value_text.h"
#include "test_logs.h"
#include "ui/main_window.h"
#include "ui/row_chart.h"
#include "window_under_test.h"

namespace vorsta {

class OpenCommandsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<MainWindow> window_;
  QStringList next_choice_;
  QStringList filters_seen_;
  int dialogs_shown_ = 0;

  template <typename Widget>
  Widget* Find(const QString& name) const {
    return test::FindControl<Widget>(*window_, name);
  }
  QString Text(const char* name) const { return Find<QLineEdit>(QString::fromLatin1(name))->text(); }
  QString ValueText(int channel) const {
    return Find<QLineEdit>(QStringLiteral("Text1_%1").arg(channel))->text();
  }
  QString PathIn(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  void Choose(const QStringList& paths) { next_choice_ = paths; }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    session_ = std::make_unique<Session>();
    window_ = std::make_unique<MainWindow>(*session_);
    window_->InitChannelCatalogue();
    dialogs_shown_ = 0;
    filters_seen_.clear();
    window_->SetFileChooser([this](const QString&, const QString& filter) {
      ++dialogs_shown_;
      filters_seen_.append(filter);
      return next_choice_;
    });
  }
  void cleanup() { window_.reset(); }

  void LoadShowsFirstRecordAndChartsChannel89() {
    test::WriteKissLog(PathIn("pass.kss"), 57);
    Choose({PathIn("pass.kss")});
    Find<QAction>(QStringLiteral("MenuFileOpen"))->trigger();
    QCOMPARE(dialogs_shown_, 1);
    QCOMPARE(filters_seen_.front(), QStringLiteral("Log Files (*.kss);;Text Files (*.txt);;All Files (*)"));
    QCOMPARE(session_->store.RecordCount(), 57);
    QCOMPARE(Text("Text2"), QStringLiteral("#1 / 57"));
    QCOMPARE(Text("Text4"), PathIn("pass.kss"));
    QCOMPARE(ValueText(1), QStringLiteral("1"));
    QCOMPARE(Find<QGroupBox>(QStringLiteral("Frame1"))->title(), QStringLiteral("Y- internal Temp (deg C)"));
    auto* chart = Find<RowChart>(QStringLiteral("MSChart1"));
    QCOMPARE(chart->RowCount(), 57);
    QCOMPARE(QString::fromStdString(chart->RowLabels()[0]), QStringLiteral("13:25:10"));
    QCOMPARE(QString::fromStdString(window_->CurrentLogPath()), PathIn("pass.kss"));
  }

  void CancelledDialogChangesNothing() {
    test::WriteKissLog(PathIn("a.kss"), 12);
    Choose({PathIn("a.kss")});
    window_->OpenKissFile();
    Find<QScrollBar>(QStringLiteral("HScroll1"))->setValue(5);
    const QString shown = ValueText(1);
    Choose({});
    window_->OpenKissFile();
    window_->OpenServerLog();
    QCOMPARE(dialogs_shown_, 3);
    QCOMPARE(session_->store.RecordCount(), 12);
    QCOMPARE(Text("Text2"), QStringLiteral("#5 / 12"));
    QCOMPARE(ValueText(1), shown);
    QCOMPARE(window_->KissLogPaths().size(), size_t{1});
  }

  // Chosen as b.kss and A.kss, the logs are read as A.kss then b.kss: records 1..3 come from A.
  void KissLogsAreReadInNameOrderCaseIgnored() {
    test::WriteKissLog(PathIn("b.kss"), 2, 100);
    test::WriteKissLog(PathIn("A.kss"), 3, 200);
    Choose({PathIn("b.kss"), PathIn("A.kss")});
    QStringList statuses;
    connect(Find<QLineEdit>(QStringLiteral("Text4")), &QLineEdit::textChanged, this,
            [&](const QString& text) { statuses.append(text); });
    window_->OpenKissFile();
    QCOMPARE(statuses, QStringList({PathIn("A.kss"), PathIn("b.kss")}));
    QCOMPARE(session_->store.RecordCount(), 5);
    QCOMPARE(session_->store.Record(1).value[1], 200.0);
    QCOMPARE(session_->store.Record(4).value[1], 100.0);
    QCOMPARE(Text("Text2"), QStringLiteral("#1 / 5"));
  }

  void ServerLogCommandUsesItsFilterAndReportsAMissingFile() {
    Choose({PathIn("missing_71146.log")});
    window_->OpenServerLog();
    QCOMPARE(filters_seen_.front(), QStringLiteral("Log Files (*71146*.log);;All Files (*)"));
    QCOMPARE(session_->store.RecordCount(), 0);
    QVERIFY2(Text("Text4").startsWith(PathIn("missing_71146.log") + QStringLiteral(": ")),
             qPrintable(Text("Text4")));
    QCOMPARE(Text("Text2"), QStringLiteral("#1 / 0"));
  }

  void CommandLineLogsAreReadKissFirstInNameOrder() {
    test::WriteKissLog(PathIn("z.kss"), 1, 30);
    test::WriteKissLog(PathIn("Y.KSS"), 2, 10);
    window_->OpenLogs({PathIn("z.kss"), PathIn("Y.KSS")});
    QCOMPARE(dialogs_shown_, 0);
    QCOMPARE(session_->store.RecordCount(), 3);
    QCOMPARE(session_->store.Record(1).value[1], 10.0);
    QCOMPARE(session_->store.Record(3).value[1], 30.0);
    QCOMPARE(QString::fromStdString(window_->CurrentLogPath()), PathIn("z.kss"));
  }

  void DroppedLogsAreOpened() {
    test::WriteKissLog(PathIn("drop.kss"), 4);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(PathIn("drop.kss"))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &drop);
    QCOMPARE(session_->store.RecordCount(), 4);
    QCOMPARE(Text("Text2"), QStringLiteral("#1 / 4"));
  }

  // The window answers while logs are read; an open command given then is refused, not nested.
  void NoLoadStartsInsideAnother() {
    test::WriteKissLog(PathIn("first.kss"), 20);
    test::WriteKissLog(PathIn("second.kss"), 20);
    Choose({PathIn("first.kss"), PathIn("second.kss")});
    bool was_loading = false;
    QString refusal;
    QTimer::singleShot(0, this, [&] {
      was_loading = window_->IsLoading();
      window_->OpenKissFile();
      window_->OpenLogs({PathIn("first.kss")});
      refusal = Text("Text4");
    });
    window_->OpenKissFile();
    QVERIFY(was_loading);
    QCOMPARE(dialogs_shown_, 1);
    QVERIFY(refusal.contains(QStringLiteral("still being read")));
    QCOMPARE(session_->store.RecordCount(), 40);
    QVERIFY(!window_->IsLoading());
  }

  void ValueBoxesOfAChosenServerLogStartEmpty() {
    test::WriteKissLog(PathIn("k.kss"), 3);
    window_->OpenLogs({PathIn("k.kss")});
    QVERIFY(!ValueText(26).isEmpty());
    Choose({PathIn("none_71146.log")});
    window_->OpenServerLog();
    QVERIFY(ValueText(26).isEmpty());
    QVERIFY(ValueText(0).isEmpty());
    QCOMPARE(window_->ServerLogPaths().size(), size_t{1});
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::OpenCommandsTest)
#include "open_commands_test.moc"

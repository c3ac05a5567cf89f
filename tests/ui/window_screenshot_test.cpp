// The window picture: a PNG of the window's pixels in the output folder, named after the log; as a BMP
// when so configured, the image converter then getting the picture path as one argument, whatever it
// holds; a missing converter is ignored and a picture that cannot be written is reported, never
// announced as saved.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "test_logs.h"
#include "window_under_test.h"

namespace vorsta {

class WindowScreenshotTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<test::WindowUnderTest> ui_;

  QString Status() const { return ui_->Status(); }
  QString PathIn(const QString& name) const { return dir_.filePath(name); }

  void LoadLog(const QString& path) {
    test::WriteKissLog(path, 3);
    ui_->window.Loads().SetFileChooser([path](const QString&, const QString&) { return QStringList{path}; });
    ui_->Menus().open_kiss_file->trigger();
    QVERIFY(ui_->WaitIdle());
  }

  // A stand-in converter that writes each argument it gets on a line of its own.
  QString FakeConverter(const QString& arguments_file) {
    const QString script = PathIn(QStringLiteral("fake-nconvert"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
               QFile::encodeName(arguments_file) + ".part\"\nmv \"" + QFile::encodeName(arguments_file) +
               ".part\" \"" + QFile::encodeName(arguments_file) + "\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
  }

  // A stand-in converter that leaves "<its last argument>.converted" behind.
  QString MarkingConverter() {
    const QString script = PathIn(QStringLiteral("marking-nconvert"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; done\n: > \"$last.converted\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    ui_ = std::make_unique<test::WindowUnderTest>();
    ui_->window.Exports().SetConverterProgram(PathIn(QStringLiteral("no such converter")));
    // At its designed size, which the small offscreen screen would otherwise cut to fit.
    ui_->window.ShowAtDesignedSize();
    QVERIFY(QTest::qWaitForWindowExposed(&ui_->window));
  }
  void cleanup() { ui_.reset(); }

  // By default a PNG in the output folder (the documents folder), written by the program itself.
  void PictureHoldsTheWindowAndIsNamedAfterTheLog() {
    LoadLog(PathIn(QStringLiteral("pass.kss")));
    // Twice, so that the status line in the picture already says what it says afterwards.
    QPushButton* button = ui_->window.Bottom().ScreenshotButton();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);

    const QString picture = ui_->OutputPath(QStringLiteral("vorsta_pass.png"));
    QCOMPARE(Status(), QDir::toNativeSeparators(picture) + QStringLiteral(" saved"));
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(4), QByteArray("\x89PNG"));
    file.close();
    const QImage saved(picture);
    const QImage shown = ui_->window.centralWidget()->grab().toImage();
    QCOMPARE(saved.size(), QSize(816, 732));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(saved.pixelColor(2, 2), QColor(240, 240, 240));
  }

  // The converter is started on BMP pictures only, and only when they are configured.
  void BmpAndConverterWhenConfigured() {
    LoadLog(PathIn(QStringLiteral("pass.kss")));
    ui_->window.Exports().SetConverterProgram(MarkingConverter());
    ui_->window.Exports().SaveWindowScreenshot();
    ui_->window.Exports().SetScreenshotFormat(ScreenshotFormat::kBmpForConverter);
    ui_->window.Exports().SaveWindowScreenshot();

    const QString bitmap = ui_->OutputPath(QStringLiteral("vorsta_pass.bmp"));
    QCOMPARE(Status(), QDir::toNativeSeparators(bitmap) + QStringLiteral(" saved"));
    QFile file(bitmap);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(2), QByteArray("BM"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(bitmap + QStringLiteral(".converted")), 10000);
    // Started in this order, the converter of the PNG would have run by now.
    QVERIFY(QFile::exists(ui_->OutputPath(QStringLiteral("vorsta_pass.png"))));
    QVERIFY(!QFile::exists(ui_->OutputPath(QStringLiteral("vorsta_pass.png.converted"))));
  }

  void ConverterGetsThePathAsOneArgument() {
    ui_->window.Exports().SetScreenshotFormat(ScreenshotFormat::kBmpForConverter);
    const QString folder = PathIn(QStringLiteral("shots with blanks; touch pwned $(touch pwned2)"));
    QVERIFY(QDir().mkpath(folder));
    LoadLog(PathIn(QStringLiteral("sat pass.kss")));
    ui_->window.Exports().SetImagePath(folder + QStringLiteral("/"));
    const QString arguments_file = PathIn(QStringLiteral("arguments.txt"));
    ui_->window.Exports().SetConverterProgram(FakeConverter(arguments_file));
    ui_->window.Exports().SaveWindowScreenshot();

    const QString picture = folder + QStringLiteral("/vorsta_sat pass.bmp");
    QVERIFY(QFile::exists(picture));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(arguments_file), 10000);
    QFile file(arguments_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList arguments =
        QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(arguments, (QStringList{"-out", "png", "-transpcolor", "240", "240", "240", "-colors", "256",
                                     "-crop", "1", "10", "814", "810", "-quiet", "-D", picture}));
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned2"))));
    QVERIFY(!QFile::exists(PathIn(QStringLiteral("pwned2"))));
  }

  // A folder set for pictures (conf.ini) wins over the output folder.
  void BeforeAnyLogThePictureIsVorstaPng() {
    ui_->window.Exports().SetImagePath(dir_.path() + QStringLiteral("/"));
    ui_->window.Exports().SaveWindowScreenshot();
    QVERIFY(QFile::exists(PathIn(QStringLiteral("vorsta.png"))));
    QVERIFY(!QFile::exists(ui_->OutputPath(QStringLiteral("vorsta.png"))));
  }

  void PictureThatCannotBeWrittenIsReported() {
    LoadLog(PathIn(QStringLiteral("pass.kss")));
    ui_->window.Exports().SetImagePath(PathIn(QStringLiteral("missing folder/")));
    ui_->window.Exports().SaveWindowScreenshot();
    QVERIFY2(Status().startsWith(QStringLiteral("cannot write ")), qPrintable(Status()));
    QVERIFY(!Status().endsWith(QStringLiteral(" saved")));
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::WindowScreenshotTest)
#include "window_screenshot_test.moc"

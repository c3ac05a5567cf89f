// conf.ini: which lines count, how keys and values are read, and where the file is looked for.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/app_config.h"
#include "support/fifo_release.h"

namespace vorsta {

// Each private slot is one test; a slot ending in _data fills the rows that its namesake reads
// with QFETCH, and the namesake runs once per row.
class AppConfigTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsKeysAndValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("button_visible");
    QTest::addColumn<QString>("image_path");
    // The image path each row starts from, set at 306; rows that never give IMAGE_PATH must leave
    // it unchanged.
    const QString kDefault = QStringLiteral("/opt/vorsta/");
    QTest::newRow("empty file") << "" << true << kDefault;
    QTest::newRow("lower case, blanks around =") << "screenshot = yes\r\n" << true << kDefault;
    QTest::newRow("value any case") << "SCREENSHOT=Yes" << true << kDefault;
    QTest::newRow("no") << "SCREENSHOT=NO\r\n" << false << kDefault;
    QTest::newRow("empty value") << "SCREENSHOT=\r\n" << false << kDefault;
    // A # after a value does not start a comment: the value is then not yes, so the button is
    // hidden, just as for NO.
    QTest::newRow("comment after the value") << "SCREENSHOT=YES # shown?\r\n" << false << kDefault;
    QTest::newRow("comment line") << "#SCREENSHOT=NO\r\n" << true << kDefault;
    // Leading blanks are skipped before the # test, so this line is still a comment and the
    // default, visible, stays.
    QTest::newRow("blank before #") << " #SCREENSHOT=NO\r\n" << true << kDefault;
    // Lines apply in order, so the later yes overrides the earlier NO.
    QTest::newRow("last one wins") << "SCREENSHOT=NO\r\nscreenshot=yes\r\n" << true << kDefault;
    QTest::newRow("LF line ends") << "SCREENSHOT=YES\nSCREENSHOT=NO\n" << false << kDefault;
    // A line without = sets nothing, as does the near-miss key SCREENSHOTS in the next row.
    QTest::newRow("no =") << "SCREENSHOT NO\r\n" << true << kDefault;
    QTest::newRow("unknown key") << "SCREENSHOTS=NO\r\nHEXFILE=YES\r\n" << true << kDefault;
    QTest::newRow("image path keeps its case") << "image_path=/home/Op/Shots/\r\n"
                                               << true << "/home/Op/Shots/";
    // Blanks around the value are dropped and a missing trailing slash is added: /home/Op/Shots
    // becomes /home/Op/Shots/.
    QTest::newRow("separator added") << "IMAGE_PATH = /home/Op/Shots \r\n" << true << "/home/Op/Shots/";
    // An empty image path keeps the earlier one instead of clearing it.
    QTest::newRow("empty image path") << "IMAGE_PATH=\r\n" << true << kDefault;
    // Only the first = splits key from value, so /a=b stays whole and gains its slash.
    QTest::newRow("value with =") << "IMAGE_PATH=/a=b\r\n" << true << "/a=b/";
  }
  void ReadsKeysAndValues() {
    QFETCH(QString, text);
    QFETCH(bool, button_visible);
    QFETCH(QString, image_path);
    AppConfig config;
    config.image_path = "/opt/vorsta/";
    ApplyConfigText(text.toStdString(), config);
    QCOMPARE(config.screenshot_button_visible, button_visible);
    QCOMPARE(QString::fromStdString(config.image_path), image_path);
  }

  // PNG unless BMP (for the image converter) is asked for; a format the program does not write
  // changes nothing.
  void ReadsTheScreenshotFormat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bmp");
    QTest::newRow("none") << "" << false;
    QTest::newRow("bmp, any case, blanks") << "image_format = Bmp\r\n" << true;
    QTest::newRow("png") << "IMAGE_FORMAT=PNG\r\n" << false;
    QTest::newRow("last one wins") << "IMAGE_FORMAT=BMP\r\nIMAGE_FORMAT=png\r\n" << false;
    // A format it does not write, gif here, is skipped, so the earlier BMP stands.
    QTest::newRow("unknown kept") << "IMAGE_FORMAT=BMP\r\nIMAGE_FORMAT=gif\r\n" << true;
  }
  void ReadsTheScreenshotFormat() {
    QFETCH(QString, text);
    QFETCH(bool, bmp);
    AppConfig config;
    ApplyConfigText(text.toStdString(), config);
    QCOMPARE(config.screenshot_format == ScreenshotFormat::kBmpForConverter, bmp);
  }

  // The program's folder first, then the user's configuration folder; the first file found wins.
  void FindsTheFirstConfFile() {
    QTemporaryDir program;
    QTemporaryDir user;
    const auto write = [](const QTemporaryDir& dir, const QByteArray& text) {
      QFile file(dir.filePath(QStringLiteral("conf.ini")));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(text);
    };
    const std::string program_folder = program.path().toStdString();
    const std::string user_folder = user.path().toStdString();

    // No conf.ini in either folder: the defaults hold, with the button shown and the image path
    // set to the default folder plus a separator.
    AppConfig config = LoadAppConfig(program_folder, {program_folder, user_folder});
    QCOMPARE(config.image_path, program_folder + "/");
    QVERIFY(config.screenshot_button_visible);

    write(user, "SCREENSHOT=NO\r\n");
    // Only the user folder has a file, so its NO applies.
    config = LoadAppConfig(program_folder, {program_folder, user_folder});
    QVERIFY(!config.screenshot_button_visible);

    write(program, "IMAGE_PATH=/shots\r\n");
    // With a file in the program folder too, that file alone is read: the user file's NO no longer
    // applies and the button is back.
    config = LoadAppConfig(program_folder, {program_folder, user_folder});
    QVERIFY(config.screenshot_button_visible);
    QCOMPARE(config.image_path, std::string("/shots/"));
  }

  // A conf.ini that is no regular file (a folder, or a FIFO that would hold the start until a writer
  // came) leaves the defaults, and says why.
  void UnreadableConfFileLeavesTheDefaults() {
    QTemporaryDir program;
    QTemporaryDir fifo_folder;
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("conf.ini")));
    const std::string conf_ini = fifo_folder.filePath(QStringLiteral("conf.ini")).toStdString();
    const test::FifoRelease fifo(conf_ini);
    QVERIFY(fifo.Made());
    const struct {
      QString folder;
      const char* kind;
    } cases[] = {{program.path(), "a folder"}, {fifo_folder.path(), "a FIFO"}};
    for (const auto& c : cases) {
      // The default folder is also the folder searched, so the fallback image path is that folder
      // with a slash.
      const AppConfig config = LoadAppConfig(c.folder.toStdString(), {c.folder.toStdString()});
      QVERIFY(config.screenshot_button_visible);
      QCOMPARE(QString::fromStdString(config.image_path), c.folder + QStringLiteral("/"));
      QCOMPARE(QString::fromStdString(config.problem),
               "cannot read \"" + c.folder + "/conf.ini\": it is " + c.kind + ", not a regular file");
      // Without a default folder none is set: pictures then follow the window's output folder.
      QVERIFY(LoadAppConfig({}, {c.folder.toStdString()}).image_path.empty());
    }
    // The FIFO was never left waiting for a writer, so the loader did not open it to read.
    QVERIFY(!fifo.HadToRelease());
  }
};

}  // namespace vorsta

// Generates main, which runs each private slot of AppConfigTest in declaration order.
QTEST_MAIN(vorsta::AppConfigTest)
#include "app_config_test.moc"

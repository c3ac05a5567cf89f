/*
 * Edits the share settings in a modal dialog whose fields start from the current settings.
 * Pressing OK runs Take, which checks the fields in order. The first problem goes into the label,
 * and the dialog stays open. When every check passes, Take stores the result in chosen_ and the
 * dialog closes. AskShareSettings runs the dialog and returns the chosen settings, or nullopt when
 * it is cancelled.
 */
#include "ui/share_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "ingest/station_setting.h"
#include "share/share_settings_file.h"

namespace vorsta {

namespace {

// What a line edit keeps around its text: frame and inner margins.
constexpr int kLineEditMargins = 16;

QLineEdit* Field(const QString& name, const QString& text, const QString& hint) {
  auto* field = new QLineEdit(text);
  field->setObjectName(name);
  field->setPlaceholderText(hint);
  return field;
}

// An unset value gives an empty field; a set one is written by std::to_chars in its shortest form.
template <typename Number>
QString NumberText(const std::optional<Number>& value) {
  if (!value) return {};
  std::array<char, 32> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), *value);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(written.ptr - text.data()));
}

// Degrees as the user writes them, '.' or ',' before the decimals; an empty field leaves it unset.
bool TakeDegrees(const QLineEdit* field, double limit, std::optional<double>& degrees) {
  // For example, " -12,5 " becomes "-12.5", which parses as -12.5 and lies within the 180 limit
  // for longitude.
  QString text = field->text().trimmed();
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  // Clearing first makes an empty field leave the value unset.
  degrees.reset();
  if (text.isEmpty()) return true;
  degrees = ParseShareNumber(text.toStdString());
  // False means the text did not parse, or its absolute value is past the limit.
  return degrees && std::fabs(*degrees) <= limit;
}

}  // namespace

// chosen_ starts as the current settings, so values the dialog has no field for carry over into
// the result.
ShareDialog::ShareDialog(const ShareSettings& current, QWidget* parent) : QDialog(parent), chosen_(current) {
  setObjectName(QStringLiteral("ShareSettingsDialog"));
  setWindowTitle(tr("Share settings"));
  enabled_ = new QCheckBox(tr("Share the beacon frames received"));
  enabled_->setObjectName(QStringLiteral("ShareEnabled"));
  enabled_->setChecked(current.enabled);
  // A token in the server's query is a secret: the field shows the URL without it.
  const std::string server = current.servers.empty() ? std::string() : current.servers.front();
  server_ = Field(QStringLiteral("ShareServer"), QString::fromStdString(ShownServerUrl(server)),
                  QString::fromLatin1(kSatnogsDbTelemetryUrl.data(),
                                      static_cast<qsizetype>(kSatnogsDbTelemetryUrl.size())));
  // The two differ only when the shown form hides part of the URL.
  if (ShownServerUrl(server) != server) {
    server_->setToolTip(tr("The URL's query (a token) is kept but not shown; an edited URL replaces it."));
  }
  norad_ = Field(QStringLiteral("ShareNorad"), NumberText(current.norad_id), tr("catalogue number"));
  call_ = Field(QStringLiteral("ShareCall"), QString::fromStdString(current.call_sign), tr("call sign"));
  longitude_ =
      Field(QStringLiteral("ShareLongitude"), NumberText(current.longitude), tr("degrees, east positive"));
  latitude_ =
      Field(QStringLiteral("ShareLatitude"), NumberText(current.latitude), tr("degrees, north positive"));
  problem_ = new QLabel;
  problem_->setObjectName(QStringLiteral("ShareProblem"));
  problem_->setWordWrap(true);

  // The server's URL shows whole, whichever is longer of the one set and SatNOGS DB's: a cut URL looks
  // like another server.
  const QFontMetrics metrics = server_->fontMetrics();
  // The width fits the longer of the set URL and the placeholder, plus the line edit's margins.
  const int url_width = std::max(metrics.horizontalAdvance(server_->text()),
                                 metrics.horizontalAdvance(server_->placeholderText()));
  server_->setMinimumWidth(url_width + kLineEditMargins);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(enabled_);
  form->addRow(tr("Server URL:"), server_);
  form->addRow(tr("Satellite number:"), norad_);
  form->addRow(tr("Call sign:"), call_);
  form->addRow(tr("Longitude:"), longitude_);
  form->addRow(tr("Latitude:"), latitude_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // OK goes to the overridden accept, which checks the fields before closing.
  connect(buttons, &QDialogButtonBox::accepted, this, &ShareDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ShareDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
}

QString ShareDialog::Take() {
  ShareSettings settings = chosen_;
  settings.enabled = enabled_->isChecked();
  // An unedited field keeps the whole URL, query and all, that it shows without its query.
  const bool server_edited = server_->isModified() || settings.servers.empty() ||
                             server_->text().toStdString() != ShownServerUrl(settings.servers.front());
  if (server_edited) {
    settings.servers.clear();
    if (const QString server = server_->text().trimmed(); !server.isEmpty()) {
      const ServerUrl url = NormalizeServerUrl(server.toStdString());
      // Each early return leaves chosen_ as it was and gives the text that the label shows.
      if (!url.error.empty()) return QString::fromStdString(url.error);
      settings.servers.push_back(url.url);
    } else {
      settings.servers.emplace_back(kSatnogsDbTelemetryUrl);
    }
  }
  settings.norad_id.reset();
  if (const QString norad = norad_->text().trimmed(); !norad.isEmpty()) {
    settings.norad_id = ParseShareWhole(norad.toStdString());
    // A satellite number outside 1..999999999, or one that does not parse, is refused.
    if (!settings.norad_id || *settings.norad_id < 1 || *settings.norad_id > 999999999) {
      return tr("A satellite number is 1..999999999.");
    }
  }
  settings.call_sign = call_->text().trimmed().toStdString();
  // The call sign may be left empty; only a call sign that is given is checked.
  if (!settings.call_sign.empty()) {
    if (const std::string problem = StationNameProblem(settings.call_sign); !problem.empty()) {
      return QString::fromStdString(problem);
    }
  }
  if (!TakeDegrees(longitude_, 180, settings.longitude)) {
    return tr("The longitude is degrees from -180 to 180, east positive.");
  }
  if (!TakeDegrees(latitude_, 90, settings.latitude)) {
    return tr("The latitude is degrees from -90 to 90, north positive.");
  }
  // The settings are stored only after every field has passed.
  chosen_ = std::move(settings);
  return {};
}

void ShareDialog::accept() {
  const QString problem = Take();
  // An empty result clears any problem shown by an earlier attempt.
  problem_->setText(problem);
  if (problem.isEmpty()) QDialog::accept();
}

std::optional<ShareSettings> AskShareSettings(const ShareSettings& current, QWidget* parent) {
  ShareDialog dialog(current, parent);
  // Anything but acceptance, such as Cancel or closing the window, returns nullopt.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

}  // namespace vorsta

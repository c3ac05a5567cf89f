/*
 * Holds the pass browser's data. PassTableModel keeps the passes, the sorted station names and
 * lower-case row texts built on demand. PassFilterModel sits over it, filtering rows by UTC day
 * range, station and text, and sorting source rows by pass values through PassLess. Helpers
 * convert between Unix seconds, UTC midnights and Julian day numbers.
 */
#include "ui/pass_browser_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "ui/archive_choosers.h"

namespace vorsta {

namespace {

// Gives tr() the vorsta::PassBrowser context, so column headers translate with the dialog's own
// texts.
struct Texts {
  Q_DECLARE_TR_FUNCTIONS(vorsta::PassBrowser)
};

// 1970-01-01 as a Julian day number.
constexpr int64_t kUnixEpochJulianDay = 2440588;
constexpr int64_t kDaySeconds = 86400;

QString StationsText(const Pass& pass) {
  QStringList names;
  for (const std::string& station : pass.stations) names.append(QString::fromStdString(station));
  return names.join(QStringLiteral(", "));
}

// Orders passes by a column's value, then by their start so that equal values keep a stable order.
bool PassLess(const Pass& a, const Pass& b, int column) {
  switch (column) {
    case PassTableModel::kEnd:
      return std::tie(a.end, a.start) < std::tie(b.end, b.start);
    case PassTableModel::kDuration:
      // The duration is computed as end minus start, so 600 seconds sorts before 900 whatever
      // their text.
      return std::make_pair(a.end - a.start, a.start) < std::make_pair(b.end - b.start, b.start);
    case PassTableModel::kBeacons:
      return std::tie(a.beacons, a.start) < std::tie(b.beacons, b.start);
    case PassTableModel::kStations:
      // Station lists compare element by element as vectors of strings.
      return std::tie(a.stations, a.start) < std::tie(b.stations, b.start);
    case PassTableModel::kSources:
      return std::tie(a.sources, a.start) < std::tie(b.sources, b.start);
    default:
      return a.start < b.start;
  }
}

}  // namespace

int64_t UtcMidnightOfJulianDay(int64_t julian_day) {
  // For example, Julian day 2440589 gives 86400, the midnight that starts 1970-01-02.
  return (julian_day - kUnixEpochJulianDay) * kDaySeconds;
}

int64_t UtcJulianDay(int64_t unix_seconds) {
  // Rounded down, so that a time before 1970 falls on its own date.
  const int64_t day = unix_seconds / kDaySeconds - (unix_seconds % kDaySeconds < 0 ? 1 : 0);
  // For example, -1 second gives 0 with a remainder of -1, so the day is -1 and the Julian day is
  // 2440587, the last day of 1969.
  return day + kUnixEpochJulianDay;
}

QString DurationText(int64_t seconds) {
  // Negative durations show as 0:00:00; 758 seconds gives 0 hours, 12 minutes and 38 seconds.
  const int64_t whole = std::max<int64_t>(seconds, 0);
  return QStringLiteral("%1:%2:%3")
      .arg(whole / 3600)
      .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

void PassTableModel::SetPasses(std::vector<Pass> passes) {
  // The reset drops all rows from views and the proxy; row texts are rebuilt lazily by RowText.
  beginResetModel();
  passes_ = std::move(passes);
  row_texts_.clear();
  // A std::set removes duplicate stations and sorts them by std::string order.
  std::set<std::string> stations;
  for (const Pass& pass : passes_) stations.insert(pass.stations.begin(), pass.stations.end());
  stations_.clear();
  for (const std::string& station : stations) stations_.append(QString::fromStdString(station));
  endResetModel();
}

QString PassTableModel::CellText(int row, int column) const {
  const Pass& pass = PassAt(row);
  switch (column) {
    case kStart:
      return UtcDateTimeText(pass.start);
    case kEnd:
      return UtcDateTimeText(pass.end);
    case kDuration:
      return DurationText(pass.end - pass.start);
    case kBeacons:
      return QString::number(pass.beacons);
    case kStations:
      return StationsText(pass);
    case kSources:
      return QString::number(pass.sources);
    default:
      return {};
  }
}

const QString& PassTableModel::RowText(int row) const {
  // After SetPasses cleared the cache, the first call sizes it to one empty text per pass.
  if (row_texts_.size() != passes_.size()) row_texts_.assign(passes_.size(), QString());
  QString& text = row_texts_[static_cast<size_t>(row)];
  // An empty text means the row's text is not built yet; once built, it always holds tab
  // separators and so is never empty.
  if (text.isEmpty()) {
    QStringList cells;
    for (int column = 0; column < kColumnCount; ++column) cells.append(CellText(row, column));
    // A tab between cells, so that no text matches across two of them.
    text = cells.join(QLatin1Char('\t')).toLower();
  }
  return text;
}

int PassTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(passes_.size());
}

int PassTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant PassTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole) return CellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) {
    const bool number =
        index.column() == kDuration || index.column() == kBeacons || index.column() == kSources;
    // Duration, beacon and source counts align right; other columns align left.
    return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

QVariant PassTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // QT_TRANSLATE_NOOP only marks these texts for translation; they are translated when returned
  // through Texts::tr.
  static const std::array<const char*, kColumnCount> kHeaders = {
      QT_TRANSLATE_NOOP("vorsta::PassBrowser", "Start (UTC)"),
      QT_TRANSLATE_NOOP("vorsta::PassBrowser", "End (UTC)"),
      QT_TRANSLATE_NOOP("vorsta::PassBrowser", "Duration"),
      QT_TRANSLATE_NOOP("vorsta::PassBrowser", "Beacons"),
      QT_TRANSLATE_NOOP("vorsta::PassBrowser", "Stations"),
      QT_TRANSLATE_NOOP("vorsta::PassBrowser", "Sources")};
  if (section < 0 || section >= kColumnCount) return {};
  return Texts::tr(kHeaders[static_cast<size_t>(section)]);
}

void PassFilterModel::SetPassModel(PassTableModel* model) {
  passes_ = model;
  setSourceModel(model);
}

void PassFilterModel::SetDays(std::optional<int64_t> first_day, std::optional<int64_t> last_day) {
  from_ = first_day;
  // The end becomes exclusive: the last day's midnight plus 86400. From and to on the same day D
  // give [D, D + 86400).
  to_ = last_day ? std::optional<int64_t>(*last_day + kDaySeconds) : std::nullopt;
  invalidateFilter();
}

void PassFilterModel::SetStation(const QString& station) {
  station_ = station.toStdString();
  invalidateFilter();
}

void PassFilterModel::SetText(const QString& text) {
  text_ = text.trimmed().toLower();
  invalidateFilter();
}

const Pass& PassFilterModel::PassAt(int row) const {
  // The row index of this model is mapped to its row in PassTableModel.
  return passes_->PassAt(mapToSource(index(row, 0)).row());
}

bool PassFilterModel::filterAcceptsRow(int source_row, const QModelIndex&) const {
  // Until a model is set, every row is accepted.
  if (passes_ == nullptr) return true;
  const Pass& pass = passes_->PassAt(source_row);
  // A pass that meets the range, even when it began the evening before or ends after midnight.
  if (from_ && pass.end < *from_) return false;
  if (to_ && pass.start >= *to_) return false;
  // binary_search relies on each pass's stations being sorted.
  if (!station_.empty() && !std::binary_search(pass.stations.begin(), pass.stations.end(), station_))
    return false;
  // Both sides are lower case: text_ from SetText and the cached row text from RowText.
  return text_.isEmpty() || passes_->RowText(source_row).contains(text_);
}

bool PassFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  // Qt passes source indices here, so the rows index PassTableModel directly; the column of the
  // left index picks the value that orders them.
  return PassLess(passes_->PassAt(left.row()), passes_->PassAt(right.row()), left.column());
}

}  // namespace vorsta

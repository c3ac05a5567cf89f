// The pass browser's table: one row a pass (UTC start, end, duration, beacons, stations, sources), and
// the filter and order the user gives it. Cell texts are made only when a view or the text filter asks
// for them, so that a list of 20,000 passes is shown at once; every column orders by its value (a
// duration or a count as a number, a time as a time), never by its text.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "archive/archive.h"

namespace vorsta {

class PassTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kStart, kEnd, kDuration, kBeacons, kStations, kSources, kColumnCount };

  explicit PassTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void SetPasses(std::vector<Pass> passes);
  const std::vector<Pass>& Passes() const { return passes_; }
  const Pass& PassAt(int row) const { return passes_[static_cast<size_t>(row)]; }
  // Every station that received a beacon of a pass, sorted.
  const QStringList& Stations() const { return stations_; }

  // The text of a cell, as the table shows it.
  QString CellText(int row, int column) const;
  // Every cell of the row, lower case, for the text filter.
  const QString& RowText(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<Pass> passes_;
  QStringList stations_;
  mutable std::vector<QString> row_texts_;  // made on the first text filter
};

// "0:12:38": hours, minutes and seconds of a duration in seconds.
QString DurationText(int64_t seconds);

// The passes shown: those that meet the date range (whole UTC days, both ends included), were received
// by the station and hold the text in one of their cells (case ignored); ordered by any column's value.
class PassFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit PassFilterModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

  void SetPassModel(PassTableModel* model);
  // Whole UTC days, unix seconds of their midnight; none: no limit on that side.
  void SetDays(std::optional<int64_t> first_day, std::optional<int64_t> last_day);
  // Empty: every station.
  void SetStation(const QString& station);
  void SetText(const QString& text);

  // The pass of a row of this model.
  const Pass& PassAt(int row) const;

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  PassTableModel* passes_ = nullptr;
  std::optional<int64_t> from_;  // unix seconds, inclusive
  std::optional<int64_t> to_;    // exclusive
  std::string station_;
  QString text_;  // lower case
};

// Unix seconds of the UTC midnight that begins a day given as its Julian day number, and the Julian day
// of the UTC date of a time.
int64_t UtcMidnightOfJulianDay(int64_t julian_day);
int64_t UtcJulianDay(int64_t unix_seconds);

}  // namespace vorsta

// The date column of the fuel reports: dd/mm/yyyy, empty without a date.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QVariant>

#include "platform/report/report.h"

namespace fuel {

inline platform::report::TextFunction FechaInformeCombus(const char* campo) {
  return [campo](const platform::report::RowView& f) {
    const QVariant v = f.Value(campo);
    QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString("dd/MM/yyyy") : QString();
  };
}

}  // namespace fuel

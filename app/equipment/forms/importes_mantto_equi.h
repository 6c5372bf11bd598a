// The "Importes" sheet of a machine maintenance record, live or archived:
// labour, materials and outside work in columns, each amount a right-aligned
// label named after the maintenance amounts' labels, and the record's total
// in the label `total`. The caller fills the labels.
#pragma once

#include <QString>
#include <QWidget>

namespace equipos {

QWidget* CrearImportesManttoEqui(const QString& total);

}  // namespace equipos

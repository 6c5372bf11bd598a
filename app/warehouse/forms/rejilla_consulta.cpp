/*
 * Turns query results and open data sets into table cells, by two routes. LlenarRejilla moves the
 * query's cursor from first to last and writes all cells at once, while TRejillaDatos::Mostrar
 * only sizes the grid and resolves the fields, leaving LeerFila to fetch a row when paintEvent,
 * Codigo or FilaDeCodigo needs it. A row's number in that grid is its position in the data set,
 * and leidas_ keeps one flag per row so that none is fetched twice. Mostrar must come first, and
 * again when the data changes, since it resets those flags.
 */
#include "app/warehouse/forms/rejilla_consulta.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <algorithm>
#include <exception>
#include <string_view>

#include "app/calc/calc_datos.h"
#include "app/warehouse/moneda.h"
#include "app/warehouse/salidas.h"
#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/fields.h"
#include "platform/grid/header_titles.h"

namespace warehouse {
namespace {

// Null and the kinds not listed count as 0, which the date branch of TextoCelda shows as blank.
double Numero(const engine::TValue& v) {
  switch (v.GetKind()) {
    case engine::TValue::Kind::Float: return v.Float();
    case engine::TValue::Kind::Integer: return static_cast<double>(v.Integer());
    default: return 0.0;
  }
}

// A cell's text from a row's value, as LlenarRejilla writes it from a field.
QString TextoCelda(const TColumnaRejilla& col, const engine::TField& campo, const engine::TValue& v) {
  // The flags are tried in the order si, fecha, importe, so a column with two of them set follows
  // the first.
  if (col.si) return v.GetKind() == engine::TValue::Kind::Boolean && v.Boolean() ? QStringLiteral("SI") : QString();
  if (col.fecha) {
    const double dia = v.IsNull() ? 0.0 : Numero(v);
    return dia > 0 ? calc::DiaDeMotor(dia).toString("dd/MM/yyyy") : QString();
  }
  if (col.importe) return v.IsNull() ? QString() : TextoImporte(Moneda(Numero(v)));
  // The engine's text is ANSI and fromStdString expects UTF-8; without the conversion accented
  // letters would come out wrong.
  return QString::fromStdString(engine::AnsiToUtf8(campo.TextOf(v, false)));
}

}  // namespace

void PrepararRejilla(QTableWidget& grid, std::span<const TColumnaRejilla> columnas) {
  grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  // The column count goes before the titles, because Qt sets labels only for columns that exist.
  grid.setColumnCount(static_cast<int>(columnas.size()));
  QStringList titulos;
  for (const TColumnaRejilla& c : columnas) titulos << QString::fromUtf8(c.titulo);
  grid.setHorizontalHeaderLabels(titulos);
}

void MarcarOrden(QTableWidget& grid, std::span<const TColumnaRejilla> columnas, const char* campo) {
  int normal = -1;
  for (int c = 0; campo != nullptr && c < static_cast<int>(columnas.size()) && normal < 0; ++c) {
    // Compares characters, as pointers to equal names may differ. With fields A, B, C and campo B
    // the loop ends with normal = 1; an unknown name leaves -1, which is no column.
    if (std::string_view(columnas[c].campo) == campo) normal = c;
  }
  platform::grid::BoldTitlesBut(grid, normal);
}

int LlenarRejilla(QTableWidget& grid, engine::TEngineQuery& r, std::span<const TColumnaRejilla> columnas,
                  const std::function<void(QTableWidgetItem&, const engine::TDataSet&)>& marcar) {
  grid.setRowCount(0);
  int fila = 0;
  for (r.First(); !r.Eof(); r.Next(), ++fila) {
    grid.insertRow(fila);
    for (int c = 0; c < static_cast<int>(columnas.size()); ++c) {
      const engine::TField& campo = r.FieldByName(columnas[c].campo);
      const TColumnaRejilla& col = columnas[c];
      QString texto;
      if (col.si) {
        texto = !campo.IsNull() && campo.AsBoolean() ? QStringLiteral("SI") : QString();
      } else if (col.fecha) {
        texto = calc::Fecha(campo).toString("dd/MM/yyyy");
      } else if (col.importe && !campo.IsNull()) {
        // A null amount fails the condition above and ends in the plain text branch.
        texto = TextoImporte(LeerMonedaCero(campo));
      } else {
        texto = calc::Texto(campo);
      }
      auto* celda = new QTableWidgetItem(texto);
      // Runs while r still stands on this record, so the callback can read its other fields; the
      // item is not in the grid yet.
      if (c == 0 && marcar) marcar(*celda, r);
      grid.setItem(fila, c, celda);
    }
  }
  return fila;
}

int TRejillaDatos::Mostrar(engine::TDataSet* datos, std::span<const TColumnaRejilla> columnas, const char* codigo) {
  datos_ = datos != nullptr && datos->Active() ? datos : nullptr;
  // Only a view is kept, and campos_ holds pointers into the data set: the column array and the
  // data set must both outlive their use here.
  columnas_ = columnas;
  campos_.clear();
  setRowCount(0);
  leidas_.clear();
  if (datos_ == nullptr) return 0;
  for (const TColumnaRejilla& c : columnas) campos_.push_back(&datos_->FieldByName(c.campo));
  campos_.push_back(&datos_->FieldByName(codigo));
  const int filas = static_cast<int>(datos_->RecordCount());
  setRowCount(filas);
  leidas_.assign(static_cast<std::size_t>(filas), false);
  return filas;
}

void TRejillaDatos::LeerFila(int fila) {
  if (datos_ == nullptr || fila < 0 || fila >= rowCount() || leidas_[static_cast<std::size_t>(fila)]) return;
  // Flagged before the read, so a row that fails is not tried again at each repaint.
  leidas_[static_cast<std::size_t>(fila)] = true;
  engine::TRecordBuffer fila_leida;
  // A row that cannot be read (gone meanwhile, a storage error) stays
  // empty: painting is no place to raise.
  try {
    if (!datos_->ReadRow(fila, fila_leida, campos_)) return;
  } catch (const std::exception&) {
    return;
  }
  const auto valor = [&](const engine::TField& f) -> const engine::TValue& {
    // The buffer is indexed by the field's place in the data set, not by the column's place in the
    // grid.
    return fila_leida.at(static_cast<std::size_t>(f.Index()));
  };
  for (int c = 0; c < static_cast<int>(columnas_.size()); ++c) {
    const engine::TField& campo = *campos_[static_cast<std::size_t>(c)];
    auto* celda = new QTableWidgetItem(TextoCelda(columnas_[static_cast<std::size_t>(c)], campo, valor(campo)));
    if (c == 0) {
      const engine::TValue& cod = valor(*campos_.back());
      celda->setData(Qt::UserRole, cod.GetKind() == engine::TValue::Kind::Integer ? static_cast<int>(cod.Integer()) : 0);
    }
    setItem(fila, c, celda);
  }
}

int TRejillaDatos::Codigo(int fila) {
  LeerFila(fila);
  if (fila < 0 || fila >= rowCount() || item(fila, 0) == nullptr) return 0;
  return item(fila, 0)->data(Qt::UserRole).toInt();
}

int TRejillaDatos::FilaDeCodigo(int codigo) {
  // Codigo answers 0 for a row without a code, so a search for 0 would match an unreadable row.
  if (codigo <= 0) return -1;
  for (int f = 0; f < rowCount(); ++f) {
    if (Codigo(f) == codigo) return f;
  }
  return -1;
}

void TRejillaDatos::paintEvent(QPaintEvent* evento) {
  if (datos_ != nullptr && rowCount() > 0) {
    const QRect r = evento->rect();
    int primera = rowAt(r.top());
    int ultima = rowAt(r.bottom());
    if (primera < 0) primera = 0;
    // No row lies under the lower edge when the painted area reaches past the last one.
    if (ultima < 0) ultima = rowCount() - 1;
    for (int f = primera; f <= ultima; ++f) LeerFila(f);
  }
  QTableWidget::paintEvent(evento);
}

}  // namespace warehouse

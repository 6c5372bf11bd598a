#include "app/lists/texto_filtro.h"

#include <deque>
#include <exception>

#include "app/lists/conexion.h"
#include "app/shell/eventos_suspendidos.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/filter_group.h"

namespace app::lists {

void TTextoFiltro::Unir() {
  if (unir_ == TUnion::Where)
    common::AnadirWhere(texto_);
  else
    common::AnadirAnd(texto_);
}

TTextoFiltro& TTextoFiltro::Clave(const QString& prefijo, long long clave, bool ceroVale) {
  if (clave > 0 || (ceroVale && clave == 0)) {
    Unir();
    texto_ += prefijo + QString::number(clave);
  }
  return *this;
}

QString FechaEntreComillas(const QDate& fecha) {
  return QLatin1Char('\'') + common::FechaSql(fecha) + QLatin1Char('\'');
}

TTextoFiltro& TTextoFiltro::Desde(const QString& campo, const QDate& fecha) {
  if (fecha.isValid()) {
    Unir();
    texto_ += campo + QStringLiteral(" >= ") + FechaEntreComillas(fecha);
  }
  return *this;
}

TTextoFiltro& TTextoFiltro::Hasta(const QString& campo, const QDate& fecha) {
  if (fecha.isValid()) {
    Unir();
    texto_ += campo + QStringLiteral(" <= ") + FechaEntreComillas(fecha);
  }
  return *this;
}

TTextoFiltro& TTextoFiltro::Texto(const QString& prefijo, const QString& texto) {
  if (!texto.isEmpty()) {
    Unir();
    texto_ += prefijo + Entrecomillar(texto);
  }
  return *this;
}

TTextoFiltro& TTextoFiltro::Condicion(const QString& condicion) {
  Unir();
  texto_ += condicion;
  return *this;
}

void AplicarFiltro(engine::TDataSet& tabla, const QString& texto, unsigned suspender, bool soloSiHayTexto) {
  if (soloSiHayTexto && texto.isEmpty()) return;
  const std::string motor = TextoMotor(texto);  // refused before the table is touched
  unsigned cuales = 0;
  if (suspender & kAfterScroll) cuales |= shell::TEventosSuspendidos::kAfterScroll;
  if (suspender & kOnCalcFields) cuales |= shell::TEventosSuspendidos::kOnCalcFields;
  shell::TEventosSuspendidos suspendidos(tabla, cuales);
  const std::string anterior = tabla.Filter();
  const bool filtrada = tabla.Filtered();
  try {
    if (filtrada && anterior == motor && !motor.empty()) {
      // The same text again reads the rows anew: the storage applies it
      // once more.
      tabla.ReapplyFilter();
    } else if (motor.empty()) {
      // Off first: the old text is then only words, dropped without a read.
      tabla.SetFiltered(false);
      tabla.SetFilter(motor);
    } else {
      // Straight to the new text: one change of the rows (over a network
      // one exchange fewer), never the whole table in between.
      tabla.SetFilter(motor);
      tabla.SetFiltered(true);
    }
  } catch (...) {
    // A text the engine refuses leaves the table as it was.
    tabla.SetFiltered(false);
    tabla.SetFilter(anterior);
    tabla.SetFiltered(filtrada);
    throw;
  }
}

void AplicarFiltros(const std::vector<TFiltroTabla>& filtros) {
  // The handlers come back after the group moved every table.
  std::deque<shell::TEventosSuspendidos> suspendidos;
  for (const TFiltroTabla& f : filtros) {
    if (f.tabla != nullptr) suspendidos.emplace_back(*f.tabla, shell::TEventosSuspendidos::kAfterScroll);
  }
  engine::TFilterGroup juntos;
  std::exception_ptr primero;
  for (const TFiltroTabla& f : filtros) {
    if (f.tabla == nullptr) continue;
    try {
      AplicarFiltro(*f.tabla, f.texto, kNinguno);
    } catch (...) {
      if (!primero) primero = std::current_exception();
    }
  }
  juntos.Finish();
  if (primero) std::rethrow_exception(primero);
}

}  // namespace app::lists

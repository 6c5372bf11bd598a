/*
 * Opens a query and presents its rows as a report. Abrir keeps the query and the row source as
 * members because the report is given only a plain pointer to the source, which is itself built
 * over the query.
 */
#include "app/kit/informe_consulta.h"

#include "app/calc/calc_datos.h"
#include "common/vista_previa.h"
#include "platform/binding/dataset_rows.h"

namespace kit {

TInformeConsulta::TInformeConsulta() = default;

TInformeConsulta::~TInformeConsulta() = default;

void TInformeConsulta::Abrir(std::unique_ptr<calc::TConsulta> consulta, const QString& titulo,
                             std::function<platform::report::StandardPageData()> cabecera) {
  consulta_ = std::move(consulta);
  engine::TEngineQuery& q = consulta_->Abrir();
  filas_ = static_cast<int>(q.RecordCount());
  fuente_ = std::make_unique<platform::binding::TDataSetRows>(q);
  report_.title = titulo;
  report_.SetSource(fuente_.get());
  common::AnadirCabeceraPieInforme(report_, std::move(cabecera));
}

}  // namespace kit

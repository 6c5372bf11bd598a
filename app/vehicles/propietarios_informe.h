// The owners report "Listado de Propietarios" (A4 portrait): one block per
// owner in name order, the notes line only for an owner with notes; and the
// page header and footer every report of the vehicles shares (the logo of
// Config when Logo_Activado is on, at W_Foto_Infor x H_Foto_Infor, the
// holder, the user, the program title and the report title; at the foot
// the title, "Pág. " and the page, the printing time).
#pragma once

#include <initializer_list>

#include "app/calc/calc_context.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace vehicles {

// A caption and a field's value beside it in a band.
struct TDatoInforme {
  double x, y;          // mm
  const char* etiqueta;  // UTF-8
  const char* campo;
};
// `negrita_valor`: the values in bold, else the captions.
void AnadirDatos(platform::report::Band& banda, std::initializer_list<TDatoInforme> datos, double ancho_etiqueta,
                 double ancho_valor, bool negrita_valor);

// Adds that header and the footer to `informe`.
void CabeceraPieInformeVehiculos(platform::report::Report& informe, const calc::CalcContext& ctx);

// A report over the rows of a table component, for the preview (Informe)
// or prepared at once (Preparar). The table must outlive it.
class TInformeTabla {
 public:
  explicit TInformeTabla(engine::TEngineTable& tabla) : filas_(tabla) { informe_.SetSource(&filas_); }
  TInformeTabla(const TInformeTabla&) = delete;
  TInformeTabla& operator=(const TInformeTabla&) = delete;
  platform::report::Report& Informe() { return informe_; }
  platform::report::PreparedReport Preparar() { return informe_.Prepare(); }

 private:
  platform::binding::TDataSetRows filas_;
  platform::report::Report informe_;
};

// Sets the index of `propietarios` to "Orden_Propietario" (it stays so)
// and lays the report out over its rows.
class TInformePropietarios : public TInformeTabla {
 public:
  TInformePropietarios(const calc::CalcContext& ctx, engine::TEngineTable& propietarios);
};

}  // namespace vehicles

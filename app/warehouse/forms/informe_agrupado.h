// The grouped amount reports of the warehouse (issues and entries): group
// headers and footers, column titles under the innermost header, one
// detail line, a notes line when there are notes, and the five sums of
// each footer group and of the report in currency ("%.2n", zero
// included). A layout says the groups and the descriptive columns; the
// amount columns are always the same seven.
#pragma once

#include <functional>
#include <vector>

#include "app/warehouse/informe_entradas.h"
#include "app/warehouse/salidas.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace warehouse {

struct TDisposicionInforme {
  struct TGrupo {
    const char* campo;
    const char* cabecera;
    const char* pie;  // nullptr: no footer
  };
  struct TColumna {
    const char* titulo;
    const char* campo;  // nullptr: the plate (vehicle, else equipment)
  };
  std::vector<TGrupo> grupos;  // outer first
  std::vector<TColumna> descriptivas;
  const char* campo_notas;
  // The summary's caption.
  const char* resumen = "Total";
  // A second line under each detail line: captions and their fields.
  std::vector<TColumna> segunda_linea = {};
};

class TInformeAgrupado {
 public:
  TInformeAgrupado(const QString& titulo, const TDisposicionInforme& disposicion, platform::report::RowSource& filas,
                   std::function<platform::report::StandardPageData()> cabecera);
  TInformeAgrupado(const TInformeAgrupado&) = delete;
  TInformeAgrupado& operator=(const TInformeAgrupado&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  platform::report::Report report_;
  std::vector<TSumasImportes> grupos_;  // one per footer group, outer first
  TSumasImportes total_;
};

// The issue reports (the layouts of the five forms).
TDisposicionInforme DisposicionSalidas(const QString& formulario);
class TInformeSalidasRep : public TInformeAgrupado {
 public:
  TInformeSalidasRep(const TInformeSalidas& informe, platform::report::RowSource& filas,
                     std::function<platform::report::StandardPageData()> cabecera)
      : TInformeAgrupado(TituloInformeSalidas(informe), DisposicionSalidas(informe.formulario), filas,
                         std::move(cabecera)) {}
};

// The entry reports (the layouts of the seven forms).
TDisposicionInforme DisposicionEntradas(const QString& formulario);
class TInformeEntradasRep : public TInformeAgrupado {
 public:
  TInformeEntradasRep(const TInformeEntradas& informe, platform::report::RowSource& filas,
                      std::function<platform::report::StandardPageData()> cabecera)
      : TInformeAgrupado(TituloInformeEntradas(informe), DisposicionEntradas(informe.formulario), filas,
                         std::move(cabecera)) {}
};

// The returns reports (the returns and their history): grouped by delivery
// note, the state and the credit note on a second line. `fecha` is the
// date column's title ("FECHA", the history's "FECHA DEV.").
// `proveedor` the supplier's field (the other returns keep a name in
// PROVEEDOR).
TDisposicionInforme DisposicionDevoluciones(const char* fecha, const char* proveedor = "S_PROVEEDOR");

}  // namespace warehouse

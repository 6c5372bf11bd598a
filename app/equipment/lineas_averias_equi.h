// The line lists on the pages of the equipment breakdown editor: labour
// ("Horas Trabajo", HorRepAverEqui), parts ("Materiales", RepuAveriasEqui)
// and external work ("Trabajos Extermos", RepExternaEqui), as descriptions
// of the kit's line lists keyed by COD_AVERIA and the machine's COD_EQUIPO.
#pragma once

#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/lineas.h"
#include "app/lists/estado_pagina.h"

namespace equipos {

enum class TTipoLineasAveriaEqui { ManoObra, Materiales, TrabajoExterno };

const kit::TDescripcionLineas& DescripcionLineasAveriaEqui(TTipoLineasAveriaEqui tipo);

// The parts lines' columns of a machine's breakdowns and maintenance.
std::vector<kit::TColumnaLinea> ColumnasMaterialesEqui();
// The external-work lines of a machine's breakdowns and maintenance: their
// table, grid and labour tax field; keyed by the owner's COD_EQUIPO.
kit::TDescripcionLineas TrabajoExternoEqui(const char* tabla, const char* rejilla, const char* impuesto_mob);

// A breakdown's parts list: the kit's line list that also shows the total
// of the breakdown's parts lines ("LblTotalMateriales", "%.2n"; empty while
// it has none).
class TListaRepuestosAverEqui : public kit::TListaLineas {
 public:
  TListaRepuestosAverEqui(const calc::CalcContext& ctx, kit::IDocumentoLineas& documento,
                          app::lists::TPageState& estado, QString rutaIni);

 protected:
  // Run each time the list is read.
  void AccionesPropias(bool activas) override;

 private:
  kit::IDocumentoLineas& documento_;
};

// The external work's labour amount: hours x price when both are above 0,
// the amount typed only when both are 0 (maintenance and breakdowns).
app::shell::TLineMoney ManoObraTrabajoExternoEqui(double horas, double precio, double importe, double dto,
                                                  double imp);

}  // namespace equipos

// The machines' filter dialogs' criteria rows (company, state, type, brand,
// model, location, registration dates from and to) over the dialog's copy
// of the criteria (TDialogoFiltroEquipos), for the kit's criteria rows.
// Each list starts with a blank item (code 0; -1 for the state, save in
// the list report's rows) that clears the criterion; a date counts once its text is a date, any other
// text leaves it unset; each remove button is enabled while its criterion
// is set.
#pragma once

#include "app/calc/calc_context.h"
#include "app/equipment/filtro_equipos.h"
#include "app/kit/criterios_filtro.h"

namespace equipos {

class TCriteriosFiltroEquipos : public kit::ICriteriosFiltro {
 public:
  enum { kEmpresa, kEstado, kTipo, kMarca, kModelo, kLoca, kDel, kAl, kCriterios };

  // `estados`: the state items offered (four for the register, three for
  // the archived machines).
  TCriteriosFiltroEquipos(const calc::CalcContext& ctx, TDialogoFiltroEquipos& dialogo, int estados);
  void OfrecerEstados(int estados) { estados_ = estados; }
  // The list report's rows always hold one state: no blank item, no
  // removal (remove button nor Delete key), a choice outside the items
  // leaves the state as it was.
  void MantenerEstado() { mantenerEstado_ = true; }

  kit::TControlCriterio Control(int criterio) const override;
  std::vector<kit::TOpcionCriterio> OpcionesCriterio(int criterio) const override;
  int CodigoCriterio(int criterio) const override;
  QString FechaMostrada(int criterio) const override;
  void ElegirCriterio(int criterio, int codigo) override;
  void CambiarFechaCriterio(int criterio, const QString& texto) override;
  void QuitarCriterio(int criterio) override;
  bool QuitarCriterioHabilitado(int criterio) const override;
  bool SuprimirQuita(int criterio) const override { return !(mantenerEstado_ && criterio == kEstado); }

 private:
  int* Codigo(int criterio);
  QDate* Fecha(int criterio);

  const calc::CalcContext& ctx_;
  TDialogoFiltroEquipos& dialogo_;
  int estados_;
  bool mantenerEstado_ = false;
};

}  // namespace equipos

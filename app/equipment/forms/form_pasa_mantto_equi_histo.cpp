/*
 * Sets up the shared history criteria dialog for one machine or all of them, runs the move when
 * accepted, and closes only if the move reports success.
 */
#include "app/equipment/forms/form_pasa_mantto_equi_histo.h"

#include <QPushButton>

#include "app/equipment/pasa_mantto_equi_histo.h"

namespace equipos {

namespace {

// Tipo is a plain pointer to an object the rules do not own. It is set before the rules pass to
// the base class, which is built first.
std::unique_ptr<mantto::TPasaHistoManttoVehi> ReglasPasaEqui(const calc::CalcContext& ctx) {
  auto reglas = std::make_unique<mantto::TPasaHistoManttoVehi>(ctx);
  reglas->Tipo = &mantto::TipoManttoEquipo();
  return reglas;
}

}  // namespace

TFormPasaManttoEquiHisto::TFormPasaManttoEquiHisto(const calc::CalcContext& ctx, int equipoActual,
                                                   long long registrosPagina, QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormPasaManttoEquiHisto"), ReglasPasaEqui(ctx),
                               QStringLiteral("RgEquiSele"),
                               {QStringLiteral("Equipo seleccionado"), QStringLiteral("Todos los Equipos")}, 2, owner),
      contexto_(ctx),
      equipo_(equipoActual),
      registros_(registrosPagina) {
  setFixedSize(481, 222);
  // A false result leaves the dialog open with its criteria.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    if (kit::ConProgreso(Reglas().Pasos.Avanzar,
                         [this] { return AceptarPasaManttoEqui(contexto_, Reglas(), equipo_, registros_); }))
      accept();
  });
}

}  // namespace equipos

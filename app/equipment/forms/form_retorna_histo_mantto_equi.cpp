/*
 * Builds the maintenance return rules for equipment, hands them to the shared criteria dialog, and
 * on Accept runs them for one machine with a progress display.
 */
#include "app/equipment/forms/form_retorna_histo_mantto_equi.h"

#include <QPushButton>

namespace equipos {

namespace {

std::unique_ptr<mantto::TRetornaHistoManttoVehi> ReglasRetornaEqui(const calc::CalcContext& ctx) {
  auto reglas = std::make_unique<mantto::TRetornaHistoManttoVehi>(ctx);
  // Set before the base form takes ownership of the rules, so they start out with the equipment
  // record kind.
  reglas->Tipo = &mantto::TipoManttoEquipo();
  return reglas;
}

}  // namespace

TFormRetornaHistoManttoEqui::TFormRetornaHistoManttoEqui(const calc::CalcContext& ctx, int equipoHistorico,
                                                         std::function<long long()> registros, QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormRetornaHistoManttoEqui"), ReglasRetornaEqui(ctx),
                               QStringLiteral("RgEquiSele"),
                               {QStringLiteral("Equipo seleccionado"), QStringLiteral("Todos los Equipos")}, 2, owner),
      equipo_(equipoHistorico),
      registros_(std::move(registros)) {
  setFixedSize(481, 222);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    // Counted again on each click, since an earlier return may have changed it; without a callback
    // it is 0.
    const long long registros = registros_ ? registros_() : 0;
    kit::ConProgreso(Reglas().Pasos.Avanzar, [this, registros] { return Reglas().Aceptar(equipo_, registros); });
  });
}

}  // namespace equipos

#include "app/equipment/forms/form_pasa_mantto_equi_histo.h"

#include <QPushButton>

namespace equipos {

namespace {

std::unique_ptr<mantto::TPasaHistoManttoVehi> ReglasPasaEqui(const calc::CalcContext& ctx) {
  auto reglas = std::make_unique<mantto::TPasaHistoManttoVehi>(ctx);
  reglas->Tipo = &mantto::TipoManttoEquipo();
  return reglas;
}

}  // namespace

TFormPasaManttoEquiHisto::TFormPasaManttoEquiHisto(const calc::CalcContext& ctx, int equipoActual, QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormPasaManttoEquiHisto"), ReglasPasaEqui(ctx),
                               QStringLiteral("RgEquiSele"),
                               {QStringLiteral("Equipo seleccionado"), QStringLiteral("Todos los Equipos")}, 2, owner),
      equipo_(equipoActual) {
  setFixedSize(481, 222);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    if (kit::ConProgreso(Reglas().Pasos.Avanzar, [this] { return Reglas().Aceptar(equipo_); })) accept();
  });
}

}  // namespace equipos

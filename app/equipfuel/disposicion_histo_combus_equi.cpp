#include "app/equipfuel/disposicion_histo_combus_equi.h"

#include <algorithm>

#include "app/equipment/disposicion_ventana_equi.h"

namespace equipfuel {

namespace {

const QString kSeccionDisposicionHistoCombus = QStringLiteral("HistoCombusEqui");

}  // namespace

TDisposicionHistoCombusEqui LeerDisposicionHistoCombusEqui(const QString& ini) {
  const equipos::TTamanoVentanaEqui t = equipos::LeerTamanoVentanaEqui(ini, kSeccionDisposicionHistoCombus);
  TDisposicionHistoCombusEqui d;
  d.FormAlto = std::max(t.FormAlto, kAltoMinHistoCombusEqui);
  d.FormAncho = std::max(t.FormAncho, kAnchoMinHistoCombusEqui);
  d.Ancho = std::clamp(equipos::LeerEnteroVentanaEqui(ini, kSeccionDisposicionHistoCombus, "Ancho"),
                       kAnchoMinEquiposHistoCombusEqui, kAnchoMaxEquiposHistoCombusEqui);
  return d;
}

void GuardarTamanoHistoCombusEqui(const QString& ini, int alto, int ancho) {
  if (!ini.isEmpty()) equipos::GuardarTamanoVentanaEqui(ini, kSeccionDisposicionHistoCombus, alto, ancho);
}

void GuardarAnchoHistoCombusEqui(const QString& ini, int ancho) {
  if (!ini.isEmpty()) equipos::GuardarEnterosVentanaEqui(ini, kSeccionDisposicionHistoCombus, {{"Ancho", ancho}});
}

}  // namespace equipfuel

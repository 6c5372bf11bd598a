#include "app/catalogues/orden_lista.h"

#include <algorithm>

#include "platform/ini_file.h"

namespace catalogos {

const TOrdenTitulos& OrdenEmpresas() {
  static const TOrdenTitulos orden{
      "Empresa", {{"EMPRESA", "Orden_Empre"}, {"POBLACION", "Orden_Poblacion"}, {"PROVINCIA", "Orden_Provincia"}}};
  return orden;
}

const TOrdenTitulos& OrdenEquiposEpi() {
  static const TOrdenTitulos orden{
      "EquiposEpi",
      {{"EQUIPO", "Orden_Equipo"}, {"REFERENCIA", "Orden_Referencia"}, {"S_PROVEEDOR", "Orden_Proveedor"}}};
  return orden;
}

std::string AplicarOrdenGuardado(const QString& ini, const TOrdenTitulos& orden, engine::TEngineTable& tabla,
                                 const std::string& actual) {
  const platform::TIniFile f(ini);
  const std::string nombre =
      f.ReadString(orden.seccion, QStringLiteral("OrdenIndice"), QString::fromStdString(actual)).toStdString();
  // Only the orders a title gives; anything else is the primary order.
  const bool conocido = std::any_of(orden.indices.begin(), orden.indices.end(),
                                    [&](const auto& par) { return par.second == nombre; });
  const std::string indice = conocido ? nombre : std::string();
  tabla.SetIndexName(indice);
  return indice;
}

std::string ClickTitulo(const QString& ini, const TOrdenTitulos& orden, engine::TEngineTable& tabla,
                        const std::string& campo) {
  std::string indice = tabla.IndexName();
  const auto it = orden.indices.find(campo);
  if (it != orden.indices.end()) {
    indice = it->second;
    tabla.SetIndexName(indice);
  }
  platform::TIniFile f(ini);
  f.WriteString(orden.seccion, QStringLiteral("OrdenIndice"), QString::fromStdString(indice));
  return indice;
}

TTamanoVentana LeerTamanoVentana(const QString& ini, const TClavesTamano& claves) {
  const platform::TIniFile f(ini);
  TTamanoVentana t;
  t.alto = std::max(f.ReadInteger(claves.seccion, claves.alto, 0), claves.alto_minimo);
  t.ancho = std::max(f.ReadInteger(claves.seccion, claves.ancho, 0), claves.ancho_minimo);
  return t;
}

void GuardarTamanoVentana(const QString& ini, const TClavesTamano& claves, const TTamanoVentana& tamano) {
  platform::TIniFile f(ini);
  f.WriteInteger(claves.seccion, claves.alto, tamano.alto);
  f.WriteInteger(claves.seccion, claves.ancho, tamano.ancho);
}

namespace {
const TClavesTamano kTamanoEmpresas{QStringLiteral("Empresa"), QStringLiteral("FormAncho"), QStringLiteral("FormAlto"),
                                    kAnchoMinimoEmpresas, kAltoMinimoEmpresas};
}  // namespace

TTamanoVentana LeerTamanoEmpresas(const QString& ini) { return LeerTamanoVentana(ini, kTamanoEmpresas); }

void GuardarTamanoEmpresas(const QString& ini, const TTamanoVentana& tamano) {
  GuardarTamanoVentana(ini, kTamanoEmpresas, tamano);
}

}  // namespace catalogos

/*
 * Keeps the fuel filter in Config.ini and turns the dialog's typed text into its dates. One key
 * table serves both reading and saving, so the two use the same names. Typed dates reach only the
 * dialog's copy; accepting overwrites the page's filter with that copy, then saves it under the
 * caller's section.
 */
#include "app/fuel/filtro_combus_vehi.h"

#include <QDate>

#include "app/warehouse/filtros_listas.h"

namespace fuel {
namespace {

// The entries point into f, so the table is good only while f lives.
warehouse::TClavesFiltro ClavesCombusVehi(TFiltroCombusVehi& f, const char* seccion) {
  return {seccion,
          {{"Combustible", &f.Combustible},
           {"Deposito", &f.Deposito},
           {"Surtidor", &f.Surtidor},
           {"FormaPago", &f.FormaPago},
           {"ReposPor", &f.RepostadoPor}},
          {},
          {{"FechaDel", &f.Desde}, {"FechaAl", &f.Hasta}}};
}

// A blank or underscore means no date yet: "3_/05/2024" gives a null date, and so does
// "31/02/2024", which passes the first test but fails in fromString.
QDate FechaCompleta(const QString& texto) {
  if (texto.size() != 10 || texto.contains(' ') || texto.contains('_')) return {};
  return QDate::fromString(texto, "dd/MM/yyyy");
}

}  // namespace

TFiltroCombusVehi LeerFiltroCombusVehi(const QString& config_ini, const char* seccion) {
  return warehouse::LeerFiltroClaves(config_ini, seccion, ClavesCombusVehi);
}

void GuardarFiltroCombusVehi(const QString& config_ini, const TFiltroCombusVehi& filtro, const char* seccion) {
  warehouse::GuardarFiltroClaves(config_ini, seccion, filtro, ClavesCombusVehi);
}

bool HayFiltroCombus(const TFiltroCombusVehi& f) {
  return f.Combustible > 0 || f.Deposito > 0 || f.Surtidor > 0 || f.FormaPago > 0 || f.RepostadoPor > 0 ||
         f.Desde.isValid() || f.Hasta.isValid();
}

bool HayFiltroHistoCombus(const TFiltroCombusVehi& f) {
  TFiltroCombusVehi sin_conductor = f;
  sin_conductor.RepostadoPor = 0;
  return HayFiltroCombus(sin_conductor);
}

void EliminarFiltroCombusVehi(const QString& config_ini, TFiltroCombusVehi& filtro, const char* seccion) {
  filtro = {};
  GuardarFiltroCombusVehi(config_ini, filtro, seccion);
}

void TDialogoFiltroCombus::FechaDesde(const QString& texto) { copia_.Desde = FechaCompleta(texto); }

void TDialogoFiltroCombus::FechaHasta(const QString& texto) { copia_.Hasta = FechaCompleta(texto); }

void TDialogoFiltroCombus::Aceptar(const QString& config_ini, TFiltroCombusVehi& pagina, const char* seccion) const {
  pagina = copia_;
  GuardarFiltroCombusVehi(config_ini, pagina, seccion);
}

}  // namespace fuel

/*
 * Holds the state behind the history screen: the persons, the chosen one, that person's lines, and
 * the criteria and order that select them. Mostrar loads the criteria and order from the ini file
 * and must come first; each later change of filter or order is written back there. Changes to the
 * personnel filter reload the persons and then the lines, while the other changes only go through
 * Refrescar.
 */
#include "app/ppe/historico_epi.h"

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/kit/historico_en_uso.h"
#include "app/lists/filtros_listas.h"
#include "app/ppe/editor_epi.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace ppe {
namespace {

const QString kSeccionHisto = QStringLiteral("HistoDatosEpi");
const QString kSeccionPersonas = QStringLiteral("HistoConductores");

}  // namespace

THistoEpi::THistoEpi(const calc::CalcContext& ctx, QString ini) : ctx_(ctx), ini_(std::move(ini)) {}

void THistoEpi::Mostrar() {
  criterios_ = LeerCriteriosEpi(ini_, kSeccionHisto);
  const platform::TIniFile f(ini_);
  indice_ = f.ReadString(kSeccionHisto, "OrdenIndice", {}).left(60).toStdString();
  // Same section and keys that AplicarFiltroPersonal writes; the two must change together. Estado
  // is kept under the key "Situacion".
  personal_.Empresa = f.ReadInteger(kSeccionPersonas, "Empresa", 0);
  personal_.Estado = f.ReadInteger(kSeccionPersonas, "Situacion", -1);
  personal_.Cargo = f.ReadInteger(kSeccionPersonas, "Cargo", 0);
  personal_.NombreCargo = f.ReadString(kSeccionPersonas, "SCargo", {});
  LeerPersonas();
}

void THistoEpi::LeerPersonas() {
  QString filtro = app::lists::FiltroPersonal(personal_.Estado, personal_.Empresa, personal_.Cargo);
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Cod_Conductor, Conductor Into Memory DbHistoPersonas from HistoConductores" +
                         (filtro.isEmpty() ? std::string() : " Where " + filtro.toStdString()),
                     "Order By Conductor"});
  personas_.clear();
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    personas_.push_back({calc::Entero(q.Campo("COD_CONDUCTOR")), calc::Texto(q.Campo("CONDUCTOR"))});
  }
  // A reload does not keep the earlier choice: the first person by name becomes current, or 0 when
  // the filter finds nobody.
  persona_ = personas_.empty() ? 0 : personas_.front().codigo;
  Refrescar();
}

void THistoEpi::ElegirPersona(int codigo) {
  persona_ = codigo;
  Refrescar();
}

void THistoEpi::Refrescar() {
  // Cleared before the test, so that person 0 shows no lines instead of the previous person's.
  filas_.clear();
  if (persona_ <= 0) return;
  filas_ = LineasPersonaEpi(ctx_, "HistoDatosEpi", persona_, criterios_, indice_);
}

void THistoEpi::AplicarFiltro(const TCriteriosEpi& c) {
  criterios_ = c;
  GuardarCriteriosEpi(ini_, criterios_, kSeccionHisto);
  Refrescar();
}

// Clearing means applying empty criteria, so the saved keys are overwritten too.
void THistoEpi::EliminarFiltro() { AplicarFiltro(TCriteriosEpi{}); }

QString THistoEpi::Pista() const { return PistaCriteriosEpi(criterios_, {}); }

void THistoEpi::AplicarFiltroPersonal(const app::shell::TCriteriosPersonal& c) {
  personal_ = c;
  platform::TIniFile f(ini_);
  f.WriteInteger(kSeccionPersonas, "Empresa", c.Empresa);
  f.WriteInteger(kSeccionPersonas, "Situacion", c.Estado);
  f.WriteInteger(kSeccionPersonas, "Cargo", c.Cargo);
  f.WriteString(kSeccionPersonas, "SCargo", c.NombreCargo);
  LeerPersonas();
}

void THistoEpi::EliminarFiltroPersonal() { AplicarFiltroPersonal({}); }

void THistoEpi::ClicTitulo(const std::string& campo) {
  const std::string indice = IndiceColumnaEpi(campo);
  // A column without an index keeps the current order, which is then saved and read again
  // unchanged.
  if (!indice.empty()) indice_ = indice;
  platform::TIniFile(ini_).WriteString(kSeccionHisto, "OrdenIndice", QString::fromStdString(indice_));
  Refrescar();
}

bool THistoEpi::Eliminar(int fila) {
  using common::TipoMensaje;
  // The row number refers to filas_ as last refreshed. With 3 lines, 0 to 2 are valid; -1 or 3
  // ends here with the message and no question.
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) {
    common::MostrarMensaje("Error al eliminar Histórico.", "La base de datos de Histórico está vacía.",
                           TipoMensaje::Error);
    return false;
  }
  if (!common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro actual?", true,
                               common::BotonesPregunta::SiNo, TipoMensaje::Confirmacion)) {
    return false;
  }
  const std::string uno = " Where Codigo = " + std::to_string(filas_[fila].codigo);
  const auto borrar = [&] { kit::THistoricoSalvoEnUso(ctx_, ConjuntoHistoricoEpi()).BorrarDeHistorico(uno); };
  if (!kit::EjecutarHistorico(borrar, QStringLiteral("Error al ELIMINAR registro."))) return false;
  // Reached only when the deletion succeeded. It rebuilds filas_, so row numbers taken before the
  // call no longer hold.
  Refrescar();
  return true;
}

}  // namespace ppe

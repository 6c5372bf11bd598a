/*
 * Holds the state behind two personnel report dialogs and turns their choices into prepared
 * reports. Each Mostrar resets the choices and fills the people list from the saved personnel
 * filter. In the first dialog, picking a company or a state queries that list again, and the
 * person is found by name among those who match. The second receives the first one's company,
 * state and position, adds its own criteria, fills a scratch table, prints from it and empties it.
 */
#include "app/catalogues/filtros_informes_personal.h"

#include "app/calc/calc_datos.h"
#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/informe_horas_personal.h"
#include "app/lists/filtros_listas.h"
#include "app/shell/estado_programa.h"
#include "common/mensajes.h"

namespace catalogos {

namespace {

// The saved personnel filter as a selection text.
std::string SeleccionGuardada(const calc::CalcContext& ctx) {
  const app::shell::TCriteriosPersonal& c = ctx.estado->CriteriosPersonal;
  const QString filtro = app::lists::FiltroPersonal(c.Estado, c.Empresa, c.Cargo);
  // The leading space matters, since NombresCatalogo joins this text directly to the table name.
  return filtro.isEmpty() ? std::string() : " Where " + filtro.toStdString();
}

}  // namespace

TNombres NombresPersonas(const calc::CalcContext& ctx, const std::string& seleccion) {
  return NombresCatalogo(ctx, "Conductores", "CONDUCTOR", seleccion);
}

// ---- Personnel report dialog -------------------------------------------------

TFiltroListaConductores::TFiltroListaConductores(const calc::CalcContext& ctx) : ctx_(ctx) {}

void TFiltroListaConductores::Mostrar() {
  ctx_.estado->DialogoAceptado = false;
  seleccion_ = {};
  persona_mostrada_.clear();
  tipo_ = Ninguno;
  personas_ = NombresPersonas(ctx_, SeleccionGuardada(ctx_));
}

void TFiltroListaConductores::LlenarPersonas(const TSeleccionPersonal& s) {
  personas_ = NombresPersonas(ctx_, TextoSeleccionPersonal(s));
}

void TFiltroListaConductores::ElegirEmpresa(int codigo) {
  if (codigo <= 0) return;
  seleccion_.empresa = codigo;
  LlenarPersonas(seleccion_);
}

void TFiltroListaConductores::QuitarEmpresa() { seleccion_.empresa = 0; }

void TFiltroListaConductores::ElegirSituacion(int indice) {
  if (!persona_mostrada_.isEmpty() || indice < 0 || indice > 2) return;
  seleccion_.estado = indice;
  TSeleccionPersonal s = seleccion_;
  // The person is dropped from a copy, so the list offers everybody who matches the other
  // criteria.
  s.persona = 0;
  LlenarPersonas(s);
}

void TFiltroListaConductores::ElegirPersona(const QString& nombre) {
  if (nombre.isEmpty()) return;
  TSeleccionPersonal s = seleccion_;
  s.persona = 0;
  // The people are queried again because personas_ can be older than the criteria: ElegirCargo
  // does not refill it. With two people of the same name, the first one returned is taken; with no
  // match, the earlier choice stays.
  for (const auto& [codigo, persona] : NombresPersonas(ctx_, TextoSeleccionPersonal(s))) {
    if (persona == nombre) {
      seleccion_.persona = codigo;
      persona_mostrada_ = nombre;
      return;
    }
  }
}

void TFiltroListaConductores::QuitarPersona() {
  personas_.clear();
  persona_mostrada_.clear();
  seleccion_.persona = 0;
}

void TFiltroListaConductores::ElegirCargo(int codigo) {
  if (codigo > 0) seleccion_.cargo = codigo;
}

void TFiltroListaConductores::QuitarCargo() { seleccion_.cargo = 0; }

void TFiltroListaConductores::Limpiar() {
  seleccion_ = {};
  QuitarPersona();
  tipo_ = Ninguno;
}

platform::report::PreparedReport TFiltroListaConductores::InformeDatos() {
  // The staging has to come first: InformeConductores is given only the context, not the
  // selection.
  PrepararListaConductores(ctx_, seleccion_);
  return InformeConductores(ctx_);
}

// ---- Work-hours dialog -------------------------------------------------------

TFiltroHorasTrabajo::TFiltroHorasTrabajo(const calc::CalcContext& ctx, const TSeleccionPersonal& personas)
    : ctx_(ctx) {
  c_.personas = personas;
  c_.personas.persona = 0;  // the person of the report dialog is not handed on
}

void TFiltroHorasTrabajo::Mostrar() {
  Limpiar();
  personas_ = NombresPersonas(ctx_, SeleccionGuardada(ctx_));
}

void TFiltroHorasTrabajo::ElegirPersona(int codigo) { c_.persona = codigo > 0 ? codigo : 0; }

void TFiltroHorasTrabajo::QuitarPersona() { c_.persona = 0; }

void TFiltroHorasTrabajo::MarcarTrabajo(int indice, bool marcado) {
  // The order must match the indices listed in the header, as the index picks the flag by
  // position.
  bool* trabajos[] = {&c_.accidentes, &c_.averias, &c_.mantenimiento, &c_.neumaticos};
  if (indice >= 0 && indice < 4) *trabajos[indice] = marcado;
}

void TFiltroHorasTrabajo::Limpiar() {
  // The criteria handed over by the report dialog are set only in the constructor. Mostrar calls
  // Limpiar, so without this copy they would be lost at the first show.
  const TSeleccionPersonal personas = c_.personas;
  c_ = {};
  c_.personas = personas;
  tipo_ = Ninguno;
}

bool TFiltroHorasTrabajo::AceptarHabilitado() const {
  return c_.accidentes || c_.averias || c_.mantenimiento || c_.neumaticos || tipo_ != Ninguno ||
         c_.desde.isValid() || c_.hasta.isValid();
}

platform::report::PreparedReport TFiltroHorasTrabajo::Aceptar() {
  // The scratch rows live only for this listing, whatever happens.
  struct TVaciar {
    const calc::CalcContext& ctx;
    // Runs on each way out, also when an exception is thrown, and only after the returned report
    // has been built. An exception leaving a destructor would end the program, hence the catch.
    ~TVaciar() {
      try {
        calc::TConsulta(ctx, calc::TBase::Local, {"Delete from ListaHorTraPer"}).Ejecutar();
      } catch (...) {
        // Emptied again before the next listing.
      }
    }
  } vaciar{ctx_};
  // Rows are counted before the layout is checked, so the "no data" message can appear even when
  // no layout is chosen.
  if (PrepararListaHorTraPer(ctx_, c_) == 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Error);
    return {};
  }
  // Accept can be enabled by a date or a work kind alone, so this point can be reached without a
  // layout.
  if (tipo_ == Ninguno) return {};
  return InformeHorasTrabajo(ctx_, tipo_ == SoloHoras);
}

}  // namespace catalogos

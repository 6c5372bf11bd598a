/*
 * Keeps the staff list, its saved filter and the expiry notices that depend on a person's
 * documents. The criteria live in the shared state and in the ini section Conductores: Mostrar
 * loads them, the filter dialog edits its own copy, and AplicarFiltro stores them in both places
 * before filtering the table. Add, edit and delete open a TEditorPersonal in the matching mode and
 * read DialogoAceptado once it has closed. After an accepted add or edit RegenerarAvisosPersona
 * rewrites or removes the person's notices, and a changed name is carried to other tables.
 */
#include "app/catalogues/lista_personal.h"

#include <exception>
#include <iterator>
#include <limits>
#include <optional>

#include "app/calc/caducidad_personal.h"
#include "app/calc/calc_datos.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/filtros_listas.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace catalogos {

namespace {

const QString kSeccion = QStringLiteral("Conductores");
// Reading and saving the window size both go through these keys, so their spelling must stay as it
// is or sizes already stored would no longer be found.
const TClavesTamano kTamanoPersonal{kSeccion, QStringLiteral("FormWidht"), QStringLiteral("FormHeight"), 800, 600};

// The names of catalogue rows, on the main database.
app::lists::TBuscarNombre Nombres(const calc::CalcContext& ctx) {
  return app::lists::NombresEnBase(app::lists::TConexion{ctx.sesion, ctx.base});
}

// The name of the catalogue row `codigo`; nullopt when there is none.
std::optional<QString> Nombre(const calc::CalcContext& ctx, const char* tabla, const char* campo, int codigo) {
  // A code of 0 or less stands for no choice and is answered without a lookup.
  if (codigo <= 0) return std::nullopt;
  return Nombres(ctx)(QString::fromLatin1(tabla), QString::fromLatin1(campo), codigo);
}

// The documents the regeneration handles, in its order; after an add only
// the first four.
constexpr calc::TDocumentoPersonal kRegenerados[] = {
    calc::TDocumentoPersonal::PermisoConducir, calc::TDocumentoPersonal::TarjetaTacografo,
    calc::TDocumentoPersonal::DescargaTarjeta, calc::TDocumentoPersonal::PuntosCarne,
    calc::TDocumentoPersonal::Cap,             calc::TDocumentoPersonal::Adr};

// The licence's notice row also takes the renewal date here.
constexpr std::pair<const char*, const char*> kRenovacionPermiso[] = {{"FECHA_RENOV", "FECHA_RENOV"}};

}  // namespace

// Missing keys give 0 and an empty name, which HayFiltro takes as no filter. The name is cut to 40
// characters, the same limit ElegirCargo applies.
app::shell::TCriteriosPersonal LeerCriteriosPersonal(const QString& ini) {
  const platform::TIniFile f(ini);
  app::shell::TCriteriosPersonal c;
  c.Empresa = f.ReadInteger(kSeccion, QStringLiteral("Empresa"), 0);
  c.Estado = f.ReadInteger(kSeccion, QStringLiteral("Situacion"), 0);
  c.Cargo = f.ReadInteger(kSeccion, QStringLiteral("Cargo"), 0);
  c.NombreCargo = f.ReadString(kSeccion, QStringLiteral("SCargo"), QString()).left(40);
  return c;
}

void GuardarCriteriosPersonal(const QString& ini, const app::shell::TCriteriosPersonal& c) {
  platform::TIniFile f(ini);
  f.WriteInteger(kSeccion, QStringLiteral("Empresa"), c.Empresa);
  f.WriteInteger(kSeccion, QStringLiteral("Situacion"), c.Estado);
  f.WriteInteger(kSeccion, QStringLiteral("Cargo"), c.Cargo);
  f.WriteString(kSeccion, QStringLiteral("SCargo"), c.NombreCargo);
}

// State 0 does not count as a filter, and neither does the -1 that EliminarFiltro stores.
bool HayFiltro(const app::shell::TCriteriosPersonal& c) { return c.Empresa > 0 || c.Cargo > 0 || c.Estado > 0; }

TTamanoVentana LeerTamanoPersonal(const QString& ini) { return LeerTamanoVentana(ini, kTamanoPersonal); }

void GuardarTamanoPersonal(const QString& ini, const TTamanoVentana& tamano) {
  GuardarTamanoVentana(ini, kTamanoPersonal, tamano);
}

// ---- Filter dialog -----------------------------------------------------------

TFiltroConductores::TFiltroConductores(const calc::CalcContext& ctx) : ctx_(ctx) {}

// Lowers DialogoAceptado first, so a dialog closed without Aceptar changes nothing in Filtro. If a
// stored code has no row any more, the name shown is empty but the code stays in the criteria.
void TFiltroConductores::Mostrar() {
  ctx_.estado->DialogoAceptado = false;
  c_ = LeerCriteriosPersonal(ctx_.estado->RutaConfigIni());
  empresa_ = Nombre(ctx_, "Empresas", "EMPRESA", c_.Empresa).value_or(QString());
  cargo_ = Nombre(ctx_, "Cargos", "CARGO", c_.Cargo).value_or(QString());
}

// An unknown code leaves the previous choice as it was, because code and name are only replaced
// together.
void TFiltroConductores::ElegirEmpresa(int codigo) {
  const std::optional<QString> nombre = Nombre(ctx_, "Empresas", "EMPRESA", codigo);
  if (!nombre) return;
  c_.Empresa = codigo;
  empresa_ = *nombre;
}

void TFiltroConductores::QuitarEmpresa() {
  c_.Empresa = 0;
  empresa_.clear();
}

void TFiltroConductores::ElegirCargo(int codigo) {
  const std::optional<QString> nombre = Nombre(ctx_, "Cargos", "CARGO", codigo);
  if (!nombre) return;
  c_.Cargo = codigo;
  c_.NombreCargo = nombre->left(40);
  cargo_ = *nombre;
}

void TFiltroConductores::QuitarCargo() {
  c_.Cargo = 0;
  c_.NombreCargo.clear();
  cargo_.clear();
}

// An index outside 0 to 2, such as the -1 a combo box gives with nothing selected, is ignored and
// the earlier state stays.
void TFiltroConductores::ElegirSituacion(int indice) {
  if (indice >= 0 && indice <= 2) c_.Estado = indice;
}

void TFiltroConductores::Aceptar() { ctx_.estado->DialogoAceptado = true; }

// ---- List --------------------------------------------------------------------

void RegenerarAvisosPersona(const calc::CalcContext& ctx, const engine::TDataSet& persona, int modo) {
  if (modo != 1 && modo != 2) return;
  const int codigo = calc::Entero(persona.FieldByName("CODIGO"));
  if (codigo <= 0) return;
  const QDate hoy = ctx.Hoy();
  const std::size_t cuantos = modo == 1 ? 4 : std::size(kRegenerados);
  // One unit of work spans all the documents, so their notices are confirmed together; an
  // exception on one of them leaves Confirmar uncalled for the rest too.
  calc::TUnidadTrabajo uow(ctx);
  for (std::size_t i = 0; i < cuantos; ++i) {
    const calc::TDocumentoPersonal documento = kRegenerados[i];
    const calc::TAvisoDocumento& d = calc::AvisoDocumento(documento);
    const QDate caduca = calc::Fecha(persona.FieldByName(d.vence));
    // An empty expiry counts as the calendar's day zero: long past.
    const qint64 dias = caduca.isValid() ? hoy.daysTo(caduca) : std::numeric_limits<qint64>::min();
    // The member pointer d.margen picks the document's own margin in days. With a margin of 30, an
    // expiry 45 days off, or none at all, removes the notice; one exactly 30 days off, 10 days off
    // or already past goes on to be written.
    if (dias > ctx.Config().*d.margen || !caduca.isValid()) {
      calc::TConsulta q(ctx, calc::TBase::Principal,
                        {std::string("Delete from ") + d.tabla + " Where Cod_Conductor = :CodConductor"});
      q.Param("CodConductor").SetAsInteger(codigo);
      q.Ejecutar();
      continue;
    }
    const bool renovado = calc::Fecha(persona.FieldByName(d.fecha_guarda)).isValid();
    // With no renewal date and a period below 1 the document is passed over: a notice already
    // stored is neither deleted nor rewritten.
    if (!renovado && calc::Entero(persona.FieldByName(d.periodo)) < 1) continue;
    calc::TTabla avisos(ctx, calc::TBase::Principal, d.tabla);
    const bool permiso = documento == calc::TDocumentoPersonal::PermisoConducir;
    calc::EscribirAvisoPersona(avisos, documento, persona, false,
                               permiso ? calc::TCamposAviso(kRenovacionPermiso) : calc::TCamposAviso());
  }
  uow.Confirmar();
}

TListaPersonal::TListaPersonal(const calc::CalcContext& ctx, engine::TEngineTable& tabla)
    : Renombrar(RenombrarEnTablas(ctx)), ctx_(ctx), estado_(*ctx.estado), tabla_(tabla) {}

QString TListaPersonal::Ini() const { return estado_.RutaConfigIni(); }

// Takes the criteria from the shared state, so they must be stored there first. An empty filter
// text also switches filtering off.
void TListaPersonal::Filtrar() {
  const app::shell::TCriteriosPersonal& c = estado_.CriteriosPersonal;
  const QString filtro = app::lists::FiltroPersonal(c.Estado, c.Empresa, c.Cargo);
  tabla_.SetFilter(filtro.toStdString());
  tabla_.SetFiltered(!filtro.isEmpty());
}

void TListaPersonal::Mostrar() {
  estado_.CriteriosPersonal = LeerCriteriosPersonal(Ini());
  const platform::TIniFile f(Ini());
  const std::string indice = f.ReadString(kSeccion, QStringLiteral("Indice"), QString()).left(60).toStdString();
  try {
    tabla_.SetIndexName(indice);
  } catch (...) {
    tabla_.SetIndexName("");  // an order the table does not have: the primary one
  }
  Filtrar();
}

bool TListaPersonal::EliminarFiltroHabilitado() const {
  return !estado_.ModoTablaAuxiliar && HayFiltro(estado_.CriteriosPersonal);
}

TAccionesLista TListaPersonal::Acciones() const {
  TAccionesLista a;
  if (estado_.ModoTablaAuxiliar) {
    a.editar = false;
    a.eliminar = false;
    a.imprimir = false;
  }
  return a;
}

QString TListaPersonal::NumRegistros() const {
  return tabla_.Active() ? QString::number(tabla_.RecordCount()) : QStringLiteral("0");
}

void TListaPersonal::Anadir(const Abridor& abrir) {
  if (!ComprobarDerecho(estado_, estado_.fCrear())) return;
  estado_.ModoEdicion = 1;
  TEditorPersonal editor(ctx_, tabla_);
  editor.Mostrar();
  abrir(editor);
  editor.Cerrar();
  if (!estado_.DialogoAceptado) return;
  // The person just added, whether the list's filter shows it or not.
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory BdPerso from Conductores Where Codigo = :Codigo"});
  // The new code comes from the shared state and not from tabla_, whose cursor need not be on the
  // new row.
  q.Param("Codigo").SetAsInteger(estado_.CodigoPersonaActual);
  engine::TEngineQuery& persona = q.Abrir();
  if (!persona.Eof()) RegenerarAvisosPersona(ctx_, persona, 1);
}

void TListaPersonal::Editar(const Abridor& abrir) {
  if (!ComprobarDerecho(estado_, estado_.fModificar())) return;
  if (estado_.ModoTablaAuxiliar) return;
  const TDefinicionCatalogo& def = DefinicionPersonal();
  if (tabla_.IsEmpty()) {
    common::MostrarMensaje(def.error_editar, def.texto_vacia, common::TipoMensaje::Error);
    return;
  }
  estado_.ModoEdicion = 2;
  TEditorPersonal editor(ctx_, tabla_);
  try {
    tabla_.Edit();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), kErrorEditar);
    return;
  }
  // Read before the window opens; afterwards the same field may already hold the new name, leaving
  // nothing to compare.
  const QString anterior = calc::Texto(tabla_.FieldByName("CONDUCTOR"));
  estado_.NombreAnterior = anterior;
  editor.Mostrar();
  abrir(editor);
  editor.Cerrar();
  if (estado_.DialogoAceptado) {
    RegenerarAvisosPersona(ctx_, tabla_, 2);
    const QString nuevo = calc::Texto(tabla_.FieldByName("CONDUCTOR"));
    // Renaming needs both RegistroEditado and a name that really differs, so an edit that changes
    // only a phone number leaves the other tables alone.
    if (estado_.RegistroEditado && nuevo != anterior) {
      if (Renombrar) Renombrar(nuevo, anterior, "Conductor");
      if (RefrescarTabla) RefrescarTabla("ConductorVehi");
    }
  }
  // Runs after a cancelled edit too, unlike in Eliminar, which refreshes only when accepted.
  if (RefrescarAvisos) RefrescarAvisos();
  estado_.NombreAnterior.clear();
}

void TListaPersonal::Eliminar(const Abridor& abrir) {
  if (!ComprobarDerecho(estado_, estado_.fEliminar())) return;
  const TDefinicionCatalogo& def = DefinicionPersonal();
  if (tabla_.IsEmpty()) {
    common::MostrarMensaje(def.error_eliminar, def.texto_vacia, common::TipoMensaje::Error);
    return;
  }
  estado_.ModoEdicion = 3;
  TEditorPersonal editor(ctx_, tabla_);
  editor.Mostrar();
  abrir(editor);
  editor.Cerrar();
  if (estado_.DialogoAceptado && RefrescarAvisos) RefrescarAvisos();
}

void TListaPersonal::Filtro(const AbridorFiltro& abrir) {
  TFiltroConductores filtro(ctx_);
  filtro.Mostrar();
  abrir(filtro);
  if (estado_.DialogoAceptado) AplicarFiltro(filtro.Criterios());
}

// The state is set before Filtrar because Filtrar reads it from there; the ini copy is what the
// next Mostrar and the filter dialog start from.
void TListaPersonal::AplicarFiltro(const app::shell::TCriteriosPersonal& criterios) {
  estado_.CriteriosPersonal = criterios;
  GuardarCriteriosPersonal(Ini(), criterios);
  Filtrar();
}

// Clears the three values that filter and saves them, so the old filter does not return at the
// next Mostrar. With 0, -1 and 0 HayFiltro gives false, which also disables the remove-filter
// action.
void TListaPersonal::EliminarFiltro() {
  app::shell::TCriteriosPersonal c = estado_.CriteriosPersonal;
  c.Empresa = 0;
  c.Estado = -1;
  c.Cargo = 0;
  AplicarFiltro(c);
}

std::string TListaPersonal::ClickTitulo(const std::string& campo) {
  // The catalogos:: qualifier is needed: inside the class the plain name would find this method,
  // which hides the shared function.
  return catalogos::ClickTitulo(Ini(), OrdenPersonal(), tabla_, campo);
}

QString TListaPersonal::TextoEstado() const {
  const app::shell::TCriteriosPersonal& c = estado_.CriteriosPersonal;
  return app::lists::TextoEstadoFiltro(app::lists::DescripcionFiltroPersonal(c.Empresa, c.Estado, c.NombreCargo),
                                       Nombres(ctx_), false, HayFiltro(c));
}

bool TListaPersonal::LocalizarInicial(const QString& texto) {
  if (texto.isEmpty() || !tabla_.Active()) return false;
  // loPartialKey accepts a name that merely begins with the text, so the first letters are enough.
  // An empty text is turned away above, since it would be the beginning of every name.
  return tabla_.Locate("CONDUCTOR", engine::TValue(calc::Ansi(texto)), engine::loPartialKey);
}

}  // namespace catalogos

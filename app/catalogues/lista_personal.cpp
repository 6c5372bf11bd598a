#include "app/catalogues/lista_personal.h"

#include <exception>
#include <limits>

#include "app/calc/calc_datos.h"
#include "app/lists/filtros_listas.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace catalogos {

namespace {

const QString kSeccion = QStringLiteral("Conductores");

// A document the regeneration writes: its notice table, the person's
// expiry, renewal and validity, the notice fields (notice <- person) and
// its margin.
struct TDocumentoAviso {
  const char* tabla;
  const char* caduca;
  const char* renovacion;
  const char* validez;
  std::vector<std::pair<const char*, const char*>> campos;
  int app::shell::TConfig::*margen;
};

const std::vector<TDocumentoAviso>& DocumentosRegenerados() {
  using C = app::shell::TConfig;
  static const std::vector<TDocumentoAviso> docs = {
      {"CaducaPerCon", "CADUCA_PER_CON", "FECHA_RENOV", "VALIDEZ",
       {{"PER_CONDUCIR", "PER_CONDUCIR"}, {"FECHA_RENOV", "FECHA_RENOV"}, {"CADUCA_PER_CON", "CADUCA_PER_CON"},
        {"VALIDEZ", "VALIDEZ"}},
       &C::Dias_Per_Con},
      {"CaducaTarCon", "CADUCA_TAR", "RENOV_TAR", "VALIDEZ_TAR",
       {{"FECHA_RENOV", "RENOV_TAR"}, {"CADUCA_TAR_CON", "CADUCA_TAR"}, {"VALIDEZ", "VALIDEZ_TAR"}},
       &C::Dias_Tar_Con},
      {"CaducaDesTar", "CADUCA_DES_TAR", "RENOV_DES_TAR", "VALIDEZ_DES_TAR",
       {{"FECHA_RENOV", "RENOV_DES_TAR"}, {"CADUCA_DESCARGA", "CADUCA_DES_TAR"}, {"VALIDEZ", "VALIDEZ_DES_TAR"}},
       &C::Dias_Des_Tar},
      {"CaducaPuntosCon", "CADUCA_PUNTOS", "FECHA_PUNTOS", "REVISAR_PUNTOS",
       {{"PUNTOS_PER_CON", "PUNTOS_PER_CON"}, {"FECHA_PUNTOS", "FECHA_PUNTOS"}, {"CADUCA_PUNTOS", "CADUCA_PUNTOS"},
        {"REVISAR_PUNTOS", "REVISAR_PUNTOS"}},
       &C::Dias_Puntos_Con},
      {"CaducaCap", "CADUCA_CAP", "FECHA_CAP", "VALIDEZ_CAP",
       {{"FECHA_CAP", "FECHA_CAP"}, {"CADUCA_CAP", "CADUCA_CAP"}, {"VALIDEZ_CAP", "VALIDEZ_CAP"}},
       &C::Dias_Cap},
      {"CaducaAdr", "CADUCA_ADR", "FECHA_ADR", "VALIDEZ_ADR",
       {{"FECHA_ADR", "FECHA_ADR"}, {"CADUCA_ADR", "CADUCA_ADR"}, {"VALIDEZ_ADR", "VALIDEZ_ADR"}},
       &C::Dias_Adr},
  };
  return docs;
}

}  // namespace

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

bool HayFiltro(const app::shell::TCriteriosPersonal& c) { return c.Empresa > 0 || c.Cargo > 0 || c.Estado > 0; }

void RegenerarAvisosPersona(const calc::CalcContext& ctx, const engine::TDataSet& persona, int modo) {
  if (modo != 1 && modo != 2) return;
  const int codigo = calc::Entero(persona.FieldByName("CODIGO"));
  if (codigo <= 0) return;
  const QDate hoy = ctx.Hoy();
  const std::vector<TDocumentoAviso>& docs = DocumentosRegenerados();
  const std::size_t cuantos = modo == 1 ? 4 : docs.size();
  calc::TUnidadTrabajo uow(ctx);
  for (std::size_t i = 0; i < cuantos; ++i) {
    const TDocumentoAviso& d = docs[i];
    const QDate caduca = calc::Fecha(persona.FieldByName(d.caduca));
    // An empty expiry counts as the calendar's day zero: long past.
    const qint64 dias = caduca.isValid() ? hoy.daysTo(caduca) : std::numeric_limits<qint64>::min();
    if (dias > ctx.Config().*d.margen || !caduca.isValid()) {
      calc::TConsulta q(ctx, calc::TBase::Principal,
                        {std::string("Delete from ") + d.tabla + " Where Cod_Conductor = :CodConductor"});
      q.Param("CodConductor").SetAsInteger(codigo);
      q.Ejecutar();
      continue;
    }
    const bool renovado = calc::Fecha(persona.FieldByName(d.renovacion)).isValid();
    if (!renovado && calc::Entero(persona.FieldByName(d.validez)) < 1) continue;
    calc::TTabla avisos(ctx, calc::TBase::Principal, d.tabla);
    if (avisos->Locate("COD_CONDUCTOR", codigo)) {
      avisos->Edit();
    } else {
      avisos->Append();
      avisos.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    }
    for (const char* campo : {"EMPRESA", "S_EMPRESA", "CONDUCTOR", "CARGO", "S_CARGO"}) {
      avisos.Campo(campo).Assign(persona.FieldByName(campo));
    }
    avisos.Campo("COD_CONDUCTOR").SetAsInteger(codigo);
    for (const auto& [campo, de] : d.campos) avisos.Campo(campo).Assign(persona.FieldByName(de));
    avisos->Post();
  }
  uow.Confirmar();
}

TListaPersonal::TListaPersonal(const calc::CalcContext& ctx, engine::TEngineTable& tabla)
    : Renombrar(RenombrarEnTablas(ctx)), ctx_(ctx), estado_(*ctx.estado), tabla_(tabla) {}

QString TListaPersonal::Ini() const { return estado_.RutaConfigIni(); }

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
  const QString anterior = calc::Texto(tabla_.FieldByName("CONDUCTOR"));
  estado_.NombreAnterior = anterior;
  editor.Mostrar();
  abrir(editor);
  editor.Cerrar();
  if (estado_.DialogoAceptado) {
    RegenerarAvisosPersona(ctx_, tabla_, 2);
    const QString nuevo = calc::Texto(tabla_.FieldByName("CONDUCTOR"));
    if (estado_.RegistroEditado && nuevo != anterior) {
      if (Renombrar) Renombrar(nuevo, anterior, "Conductor");
      if (RefrescarTabla) RefrescarTabla("ConductorVehi");
    }
  }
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

void TListaPersonal::AplicarFiltro(const app::shell::TCriteriosPersonal& criterios) {
  estado_.CriteriosPersonal = criterios;
  GuardarCriteriosPersonal(Ini(), criterios);
  Filtrar();
}

void TListaPersonal::EliminarFiltro() {
  app::shell::TCriteriosPersonal c = estado_.CriteriosPersonal;
  c.Empresa = 0;
  c.Estado = -1;
  c.Cargo = 0;
  AplicarFiltro(c);
}

std::string TListaPersonal::ClickTitulo(const std::string& campo) {
  std::string indice = tabla_.IndexName();
  if (campo == "S_EMPRESA") {
    indice = "Orden_Empre";
  } else if (campo == "SITUACION") {
    indice = "Orden_Situacion";
  } else if (campo == "CONDUCTOR") {
    indice = "Orden_Conductor";
  } else if (campo == "CADUCA_PER_CON") {
    indice = "Orden_CaducaPer";
  }
  if (indice != tabla_.IndexName()) tabla_.SetIndexName(indice);
  platform::TIniFile f(Ini());
  f.WriteString(kSeccion, QStringLiteral("Indice"), QString::fromStdString(indice));
  return indice;
}

}  // namespace catalogos

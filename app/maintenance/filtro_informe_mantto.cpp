#include "app/maintenance/filtro_informe_mantto.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/kit/filas_copiadas.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/texto_filtro.h"
#include "app/maintenance/comun_mantto.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace mantto {

using app::lists::TTextoFiltro;
using calc::Entero;
using calc::TBase;
using calc::TConsulta;

namespace {

using F = TTextoFiltro;
QString Q(const char* texto) { return QString::fromUtf8(texto); }

// The statement's first lines, then the condition text (and its tail).
TConsulta& Consulta(TConsulta& q, const QString& condicion, const char* cola = nullptr) {
  q.Linea(calc::Ansi(condicion));
  if (cola != nullptr) q.Linea(cola);
  q.Abrir();
  return q;
}

using kit::TFilaCopiada;
using kit::TFilasPorClave;

// A record's vehicle (or machine) and code, as its task rows link to it.
using TClaveRegistro = std::pair<std::int64_t, std::int64_t>;

// The three report tables, open for appending.
class TTablasInforme {
 public:
  explicit TTablasInforme(const calc::CalcContext& ctx)
      : lista_(ctx, TBase::Local, "ListaMantto"),
        tareas_(ctx, TBase::Local, "ListaTarMttoReali"),
        otras_(ctx, TBase::Local, "ListaOTMttoReali") {}

  // A ListaMantto row for a vehicle record (orden 1) or an equipment record.
  void Registro(const TFilaCopiada& unidad, const TFilaCopiada& r, bool equipo) {
    engine::TEngineTable& l = lista_.t();
    auto copiar = [&](const char* destino, const TFilaCopiada& origen, const char* campo) {
      origen.Copiar(l.FieldByName(destino), campo);
    };
    l.Append();
    if (equipo) {
      copiar("EMPRESA", unidad, "S_EMPRESA");
      copiar("COD_UNIDAD", unidad, "COD_EQUIPO");
      copiar("MARCA", unidad, "S_MARCA_EQUI");
      copiar("MODELO", unidad, "S_MODELO_EQUI");
      copiar("S_MATRICULA", unidad, "MATRI_EQUI");
      copiar("TIPO_VEHI", unidad, "S_TIPO_EQUI");
      copiar("OBSERVACIONES", r, "NOTAS");
    } else {
      copiar("EMPRESA", unidad, "S_EMPRESA");
      copiar("COD_UNIDAD", unidad, "COD_UNIDAD");
      copiar("MARCA", unidad, "S_MARCA");
      copiar("MODELO", unidad, "S_MODELO");
      copiar("MATRICULA", unidad, "CODIGO");
      copiar("S_MATRICULA", unidad, "MATRICULA");
      copiar("TIPO_VEHI", unidad, "S_TIPOVEHI");
      copiar("KILOMETROS", r, "KILOMETROS");
      copiar("OBSERVACIONES", r, "OBSERVACIONES");
    }
    // A date only when set (above day 0), as calc::Fecha reads it.
    const engine::TValue& fecha = r.Valor("FECHA");
    const bool conFecha = (fecha.GetKind() == engine::TValue::Kind::Float && fecha.Float() > 0) ||
                          (fecha.GetKind() == engine::TValue::Kind::Integer && fecha.Integer() > 0);
    if (conFecha) copiar("FECHA", r, "FECHA");
    copiar("HORAS", r, "HORAS");
    copiar("TALLER", r, "S_TALLER");
    copiar("FACTURA", r, "FACTURA");
    copiar("COD_MANTTO", r, "CODIGO");
    l.FieldByName("ORDEN").SetAsInteger(equipo ? 2 : 1);
    l.Post();
    ++filas_;
  }

  // The row a task query stands on, into the task table of its kind.
  void Tarea(const engine::TDataSet& fila, bool otras) {
    engine::TEngineTable& destino = otras ? otras_.t() : tareas_.t();
    destino.Append();
    calc::CopiarCamposIguales(fila, destino, {"CODIGO", "ACCION", "FPRUEBA"});
    destino.Post();
  }

  int Filas() const { return filas_; }

 private:
  calc::TTabla lista_, tareas_, otras_;
  int filas_ = 0;
};

// A task table's rows for the whole run: one query (the task condition
// with no unit or record), each row linked to its record by the unit field
// and COD_MANTTO. A record's rows keep the table's order, as the query of
// that record alone returns them.
class TTareasLeidas {
 public:
  TTareasLeidas(const calc::CalcContext& ctx, const char* tabla, const char* campoUnidad, const QString& condicion)
      : q_(ctx, TBase::Principal), campoUnidad_(campoUnidad) {
    q_.Linea(std::string("Select * Into Memory BdTareas from ") + tabla);
    Consulta(q_, condicion);
  }

  // The records with a row here (read once, on the first question).
  bool Tiene(std::int64_t unidad, std::int64_t registro) {
    if (!leidas_) {
      leidas_ = true;
      for (Recorrer(); !q_.q().Eof(); q_.q().Next()) {
        if (const auto clave = Clave()) claves_.insert(*clave);
      }
    }
    return claves_.contains({unidad, registro});
  }

  // Every row of the records in `registros`, in the table's order, into
  // the report's task table of its kind.
  void Copiar(const std::set<TClaveRegistro>& registros, TTablasInforme& tablas, bool otras) {
    if (registros.empty()) return;
    for (Recorrer(); !q_.q().Eof(); q_.q().Next()) {
      const auto clave = Clave();
      if (clave && registros.contains(*clave)) tablas.Tarea(q_.q(), otras);
    }
  }

 private:
  void Recorrer() {
    if (abierta_) {
      q_.q().First();
    } else {
      abierta_ = true;  // Consulta opened it on its first row
    }
  }
  // A row's (unit, record); none for a row without either.
  std::optional<TClaveRegistro> Clave() const {
    const engine::TField& unidad = q_.Campo(campoUnidad_);
    const engine::TField& registro = q_.Campo("COD_MANTTO");
    if (unidad.IsNull() || registro.IsNull()) return std::nullopt;
    return TClaveRegistro{unidad.AsLargeInt(), registro.AsLargeInt()};
  }

  TConsulta q_;
  std::string campoUnidad_;
  bool abierta_ = false, leidas_ = false;
  std::set<TClaveRegistro> claves_;
};

// The equipment mounted on the vehicles and their records, each read once
// for the whole run (on the first vehicle that asks): a vehicle's machines
// in the table's order, a machine's records by date.
class TEquiposRegistros {
 public:
  TEquiposRegistros(const calc::CalcContext& ctx, const TCriteriosListaMantto& c) : ctx_(ctx), c_(c) {}

  // `registro` runs for each record of each machine on `vehiculo`.
  template <class FnRegistro>
  void De(std::int64_t vehiculo, app::lists::TProgreso& progreso, FnRegistro registro) {
    Leer();
    for (const TFilaCopiada& equipo : equipos_->De(vehiculo)) {
      const std::int64_t codigo = equipo.Entero("CODIGO");
      for (const TFilaCopiada& r : registros_->De(codigo)) registro(equipo, r, codigo);
      progreso.Paso();
    }
  }

 private:
  void Leer() {
    if (equipos_) return;
    // A vehicle's machines: Matri_Vehi = the vehicle, in the table's order.
    qEquipos_ = std::make_unique<TConsulta>(ctx_, TBase::Principal,
                                            std::initializer_list<std::string_view>{
                                                "Select * Into Memory BdEqui from Equipos1 "});
    qEquipos_->Abrir();
    equipos_ = std::make_unique<TFilasPorClave>(qEquipos_->q(), "MATRI_VEHI");
    // A machine's records by date, as its own query orders them.
    qRegistros_ = std::make_unique<TConsulta>(ctx_, TBase::Principal,
                                              std::initializer_list<std::string_view>{
                                                  "Select * Into Memory DbMantto ", "from ManttoEquipos"});
    Consulta(*qRegistros_, CondicionManttoEquipos(0, c_.Taller, c_.Desde, c_.Hasta), "ORDER BY Fecha");
    registros_ = std::make_unique<TFilasPorClave>(qRegistros_->q(), "COD_EQUIPO");
  }

  const calc::CalcContext& ctx_;
  const TCriteriosListaMantto& c_;
  std::unique_ptr<TConsulta> qEquipos_, qRegistros_;
  std::unique_ptr<TFilasPorClave> equipos_, registros_;
};

}  // namespace

const std::array<TOrdenInformeMantto, 5>& OrdenesInformeMantto() {
  static const std::array<TOrdenInformeMantto, 5> ordenes = {{
      {"Código", "Orden_CodUnidad", " Ordenado por Código"},
      {"Matrícula", "Orden_Matri", " Ordenado por Matrícula"},
      {"Fecha", "Orden_Fecha", " Ordenado por Fecha"},
      {"Taller", "Orden_Taller", " Ordenado por Taller"},
      {"Factura", "Orden_Factura", " Ordenado por Factura"},
  }};
  return ordenes;
}

QString CondicionMantenimientos(int vehiculo, int taller, const QDate& desde, const QDate& hasta,
                                bool tallerAlFinal) {
  F t(F::TUnion::Where);
  t.Clave(Q("Matricula = "), vehiculo);
  if (!tallerAlFinal) t.Clave(Q("Taller = "), taller);
  t.Desde(Q("Fecha"), desde).Hasta(Q("Fecha"), hasta);
  if (tallerAlFinal) t.Clave(Q("Taller = "), taller);
  return t.Resultado();
}

QString CondicionManttoEquipos(int equipo, int taller, const QDate& desde, const QDate& hasta) {
  F t(F::TUnion::Where);
  t.Clave(Q("Cod_Equipo = "), equipo).Desde(Q("Fecha"), desde).Hasta(Q("Fecha"), hasta).Clave(Q("Taller = "), taller);
  return t.Resultado();
}

QString CondicionTareas(int unidad, int tarea, int mantto, const QDate& desde, const QDate& hasta,
                        const QString& campoUnidad) {
  F t(F::TUnion::Where);
  t.Clave(campoUnidad + " = ", unidad)
      .Clave(Q("Tarea = "), tarea)
      .Clave(Q("Cod_Mantto = "), mantto)
      .Desde(Q("Fecha"), desde)
      .Hasta(Q("Fecha"), hasta);
  return t.Resultado();
}

void VaciarTablasInforme(const calc::CalcContext& ctx) {
  for (const char* tabla : {"ListaMantto", "ListaTarMttoReali", "ListaOTMttoReali"}) {
    calc::TTabla t(ctx, TBase::Local, tabla);
    t->EmptyTable();
  }
}

int PrepararInformeMantto(const calc::CalcContext& ctx, const TCriteriosListaMantto& c,
                          const app::lists::TCriteriosVehiculos& vehiculos, app::lists::TProgreso& progreso) {
  VaciarTablasInforme(ctx);
  TTablasInforme tablas(ctx);
  // The rows go in in one transaction of the workstation's database.
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  // Each source is read once for every vehicle: the records of all of them
  // by date (a vehicle's own, in the order its own query gives), then the
  // task rows of the staged records.
  TConsulta r(ctx, TBase::Principal, {"Select * Into Memory DbMantto", "from Mantenimiento"});
  Consulta(r, CondicionMantenimientos(0, c.Taller, c.Desde, c.Hasta), "ORDER BY Fecha");
  const TFilasPorClave registros(r.q(), "MATRICULA");
  TEquiposRegistros equipos(ctx, c);
  std::set<TClaveRegistro> staged;
  TConsulta matri(ctx, TBase::Principal, {"Select * Into Memory BdMatri from Matriculas"});
  for (Consulta(matri, CondicionMatriculas(vehiculos)); !matri.q().Eof(); matri.q().Next()) {
    const TFilaCopiada vehiculo(matri.q());
    const std::int64_t codigo = vehiculo.Entero("CODIGO");
    for (const TFilaCopiada& registro : registros.De(codigo)) {
      tablas.Registro(vehiculo, registro, false);
      staged.insert({codigo, registro.Entero("CODIGO")});
      progreso.Paso();
    }
    if (c.ConEquipos) {
      equipos.De(codigo, progreso, [&](const TFilaCopiada& equipo, const TFilaCopiada& registro, std::int64_t) {
        tablas.Registro(equipo, registro, true);
      });
    }
  }
  for (const bool otras : {false, true}) {
    TTareasLeidas(ctx, otras ? "OtrasTarManttoReali" : "TareasManttoRealizadas", "MATRICULA", QString())
        .Copiar(staged, tablas, otras);
  }
  unidad.Confirmar();
  return tablas.Filas();
}

int PrepararListaTareas(const calc::CalcContext& ctx, const TCriteriosListaMantto& c, TTipoTareaInforme tipo,
                        const app::lists::TCriteriosVehiculos& vehiculos, app::lists::TProgreso& progreso) {
  if (tipo == TTipoTareaInforme::Ninguna) throw std::invalid_argument("the task report needs a task kind");
  const bool otras = tipo == TTipoTareaInforme::OtrasTareas;
  const int tarea = otras ? c.OtraTarea : c.Tarea;
  VaciarTablasInforme(ctx);
  TTablasInforme tablas(ctx);
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  // One read of each source for every vehicle: the records (a vehicle's in
  // its own query's order), the task rows of the kind and the machines'.
  TConsulta r(ctx, TBase::Principal, {"Select * Into Memory BdMtto from Mantenimiento"});
  Consulta(r, CondicionMantenimientos(0, c.Taller, c.Desde, c.Hasta, true));
  const TFilasPorClave registros(r.q(), "MATRICULA");
  TTareasLeidas tareas(ctx, otras ? "OtrasTarManttoReali" : "TareasManttoRealizadas", "MATRICULA",
                       CondicionTareas(0, tarea, 0, c.Desde, c.Hasta, Q("Matricula")));
  std::optional<TTareasLeidas> tareasEquipos;
  TEquiposRegistros equipos(ctx, c);
  std::set<TClaveRegistro> staged, stagedEquipos;
  TConsulta matri(ctx, TBase::Principal, {"Select * Into Memory BdMatri from Matriculas"});
  for (Consulta(matri, CondicionMatriculas(vehiculos)); !matri.q().Eof(); matri.q().Next()) {
    const TFilaCopiada vehiculo(matri.q());
    const std::int64_t codigo = vehiculo.Entero("CODIGO");
    for (const TFilaCopiada& registro : registros.De(codigo)) {
      // A record is listed once, with every task of the kind it holds.
      if (tareas.Tiene(codigo, registro.Entero("CODIGO"))) {
        tablas.Registro(vehiculo, registro, false);
        staged.insert({codigo, registro.Entero("CODIGO")});
      }
      progreso.Paso();
    }
    if (c.ConEquipos) {
      if (!tareasEquipos) {
        tareasEquipos.emplace(ctx, otras ? "OtrasTarMttoEquiReali" : "TareasMttoEquiRealizadas", "COD_EQUIPO",
                              CondicionTareas(0, tarea, 0, c.Desde, c.Hasta, Q("Cod_Equipo")));
      }
      equipos.De(codigo, progreso,
                 [&](const TFilaCopiada& equipo, const TFilaCopiada& registro, std::int64_t codigoEquipo) {
                   if (!tareasEquipos->Tiene(codigoEquipo, registro.Entero("CODIGO"))) return;
                   tablas.Registro(equipo, registro, true);
                   stagedEquipos.insert({codigoEquipo, registro.Entero("CODIGO")});
                 });
    }
  }
  tareas.Copiar(staged, tablas, otras);
  if (tareasEquipos) tareasEquipos->Copiar(stagedEquipos, tablas, otras);
  unidad.Confirmar();
  return tablas.Filas();
}

// ---- The dialog

TFiltroListaMantto::TFiltroListaMantto(const calc::CalcContext& ctx) : ctx_(ctx) {}

void TFiltroListaMantto::Mostrar() {
  criterios_.Indice.clear();
  criterios_.TituloOrden.clear();
  criterios_.SoloUno = criterios_.ConEquipos = false;
  desdeHabilitado_ = hastaHabilitado_ = false;
  vehiculos_ = -1;
  equipos_ = 1;
  orden_ = -1;
  ElegirSecciones(2);
  ElegirTipoTarea(-1);
}

void TFiltroListaMantto::ElegirVehiculos(int opcion) {
  vehiculos_ = opcion;
  criterios_.SoloUno = opcion == 0;
}

void TFiltroListaMantto::ElegirEquipos(int opcion) {
  equipos_ = opcion;
  criterios_.ConEquipos = opcion == 0;
}

void TFiltroListaMantto::ElegirOrden(int opcion) {
  const auto& ordenes = OrdenesInformeMantto();
  if (opcion < 0 || opcion >= static_cast<int>(ordenes.size())) {
    // A click beside the items while none is chosen orders by date,
    // though no item shows chosen.
    if (orden_ < 0) {
      criterios_.Indice = Q(ordenes[2].indice);
      criterios_.TituloOrden = Q(ordenes[2].titulo);
    }
    return;
  }
  orden_ = opcion;
  criterios_.Indice = Q(ordenes[static_cast<std::size_t>(opcion)].indice);
  criterios_.TituloOrden = Q(ordenes[static_cast<std::size_t>(opcion)].titulo);
}

void TFiltroListaMantto::ElegirSecciones(int opcion) {
  secciones_ = opcion;
  criterios_.ManoObra = opcion != 1;
  criterios_.Materiales = opcion != 0;
}

void TFiltroListaMantto::ElegirTipoTarea(int opcion) {
  tipo_ = opcion == 0   ? TTipoTareaInforme::Mantenimiento
          : opcion == 1 ? TTipoTareaInforme::OtrasTareas
                        : TTipoTareaInforme::Ninguna;
}

void TFiltroListaMantto::ElegirTarea(int codigo) { criterios_.Tarea = codigo; }
void TFiltroListaMantto::ElegirOtraTarea(int codigo) { criterios_.OtraTarea = codigo; }
void TFiltroListaMantto::ElegirTaller(int codigo) { criterios_.Taller = codigo; }

void TFiltroListaMantto::QuitarTarea() {
  criterios_.Tarea = 0;
  ElegirTipoTarea(-1);
}

void TFiltroListaMantto::QuitarOtraTarea() {
  criterios_.OtraTarea = 0;
  ElegirTipoTarea(-1);
}

void TFiltroListaMantto::QuitarTaller() { criterios_.Taller = 0; }

void TFiltroListaMantto::CambiarDesde(const QString& texto) {
  if (TextoFechaCriterio(texto, criterios_.Desde)) desdeHabilitado_ = true;
}

void TFiltroListaMantto::CambiarHasta(const QString& texto) {
  if (TextoFechaCriterio(texto, criterios_.Hasta)) hastaHabilitado_ = true;
}

void TFiltroListaMantto::QuitarDesde() {
  criterios_.Desde = QDate();
  desdeHabilitado_ = false;
}

void TFiltroListaMantto::QuitarHasta() {
  criterios_.Hasta = QDate();
  hastaHabilitado_ = false;
}

void TFiltroListaMantto::Limpiar() {
  QuitarTaller();
  QuitarDesde();
  QuitarHasta();
  criterios_.Tarea = criterios_.OtraTarea = 0;
  ElegirSecciones(2);
  ElegirTipoTarea(-1);
  ElegirVehiculos(-1);
  ElegirEquipos(1);
  orden_ = -1;
  criterios_.Indice.clear();
  criterios_.TituloOrden.clear();
}

void TFiltroListaMantto::Cancelar() {
  criterios_.Taller = criterios_.Tarea = criterios_.OtraTarea = 0;
  criterios_.Desde = criterios_.Hasta = QDate();
}

TFiltroListaMantto::TResultado TFiltroListaMantto::Aceptar(int vehiculo) {
  const app::lists::TCriteriosVehiculos todos = CriteriosInforme(ctx_, false, 0);
  {
    TConsulta q(ctx_, TBase::Principal, {"Select Codigo Into Memory BdMatri from Matriculas"});
    if (Consulta(q, CondicionMatriculas(todos)).q().IsEmpty()) {
      common::MostrarMensaje(Q("Atención"), Q("La base de datos de Mantenimientos está vacía"),
                             common::TipoMensaje::Error);
      return TResultado::Vacia;
    }
  }
  const app::lists::TCriteriosVehiculos vehiculos = CriteriosInforme(ctx_, criterios_.SoloUno, vehiculo);
  int filas = 0;
  {
    TFaseProgreso fase(Progreso, TTituloProgreso::Informe);
    app::lists::TProgreso progreso([&fase](int) { fase.Avanzar(); });
    filas = ListaTareas() ? PrepararListaTareas(ctx_, criterios_, tipo_, vehiculos, progreso)
                          : PrepararInformeMantto(ctx_, criterios_, vehiculos, progreso);
  }
  if (filas == 0) {
    common::MostrarMensaje(Q("Atención"), Q("No hay datos de mantenimiento"), common::TipoMensaje::Error);
    return TResultado::SinDatos;
  }
  return TResultado::Informe;
}

}  // namespace mantto

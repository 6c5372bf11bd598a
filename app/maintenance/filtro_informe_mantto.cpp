#include "app/maintenance/filtro_informe_mantto.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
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

// The three report tables, open for appending.
class TTablasInforme {
 public:
  explicit TTablasInforme(const calc::CalcContext& ctx)
      : lista_(ctx, TBase::Local, "ListaMantto"),
        tareas_(ctx, TBase::Local, "ListaTarMttoReali"),
        otras_(ctx, TBase::Local, "ListaOTMttoReali") {}

  // A ListaMantto row for a vehicle record (orden 1) or an equipment record.
  void Registro(const engine::TDataSet& unidad, const engine::TDataSet& r, bool equipo) {
    engine::TEngineTable& l = lista_.t();
    auto copiar = [&](const char* destino, const engine::TDataSet& origen, const char* campo) {
      l.FieldByName(destino).Assign(origen.FieldByName(campo));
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
    if (calc::Fecha(r.FieldByName("FECHA")).isValid()) copiar("FECHA", r, "FECHA");
    copiar("HORAS", r, "HORAS");
    copiar("TALLER", r, "S_TALLER");
    copiar("FACTURA", r, "FACTURA");
    copiar("COD_MANTTO", r, "CODIGO");
    l.FieldByName("ORDEN").SetAsInteger(equipo ? 2 : 1);
    l.Post();
    ++filas_;
  }

  // Every row of a task query into the task table of its kind.
  void Tareas(engine::TDataSet& filas, bool otras) {
    engine::TEngineTable& destino = otras ? otras_.t() : tareas_.t();
    for (filas.First(); !filas.Eof(); filas.Next()) {
      destino.Append();
      calc::CopiarCamposIguales(filas, destino, {"CODIGO", "ACCION", "FPRUEBA"});
      destino.Post();
    }
  }

  int Filas() const { return filas_; }

 private:
  calc::TTabla lista_, tareas_, otras_;
  int filas_ = 0;
};

// The task rows of a record: "Select * Into Memory BdTareas from <tabla>"
// and the task condition.
void LeerTareas(TConsulta& q, const char* tabla, int unidad, int tarea, int registro,
                const TCriteriosListaMantto& c, const char* campoUnidad) {
  q.Linea(std::string("Select * Into Memory BdTareas from ") + tabla);
  Consulta(q, CondicionTareas(unidad, tarea, registro, c.Desde, c.Hasta, Q(campoUnidad)));
}

// The equipment mounted on a vehicle and, for each, its records in date
// order; `registro` runs per record (equipment and record rows).
template <class FnRegistro>
void RegistrosEquipos(const calc::CalcContext& ctx, int vehiculo, const TCriteriosListaMantto& c,
                      app::lists::TProgreso& progreso, FnRegistro registro) {
  TConsulta equipos(ctx, TBase::Principal, {"Select * Into Memory BdEqui from Equipos1 ", "Where Matri_Vehi = :MatriVehi"});
  equipos.Param("MatriVehi").SetAsInteger(vehiculo);
  for (equipos.Abrir(); !equipos.q().Eof(); equipos.q().Next()) {
    const int equipo = Entero(equipos.Campo("CODIGO"));
    TConsulta r(ctx, TBase::Principal, {"Select * Into Memory DbMantto ", "from ManttoEquipos"});
    Consulta(r, CondicionManttoEquipos(equipo, c.Taller, c.Desde, c.Hasta), "ORDER BY Fecha");
    for (; !r.q().Eof(); r.q().Next()) registro(equipos.q(), r.q(), equipo);
    progreso.Paso();
  }
}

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
  TConsulta matri(ctx, TBase::Principal, {"Select * Into Memory BdMatri from Matriculas"});
  for (Consulta(matri, CondicionMatriculas(vehiculos)); !matri.q().Eof(); matri.q().Next()) {
    const int vehiculo = Entero(matri.Campo("CODIGO"));
    TConsulta r(ctx, TBase::Principal, {"Select * Into Memory DbMantto", "from Mantenimiento"});
    Consulta(r, CondicionMantenimientos(vehiculo, c.Taller, c.Desde, c.Hasta), "ORDER BY Fecha");
    for (; !r.q().Eof(); r.q().Next()) {
      tablas.Registro(matri.q(), r.q(), false);
      const int registro = Entero(r.Campo("CODIGO"));
      for (const bool otras : {false, true}) {
        TConsulta t(ctx, TBase::Principal,
                    {otras ? "Select * Into Memory BdTareas from OtrasTarManttoReali"
                           : "Select * Into Memory BdTareas from TareasManttoRealizadas",
                     "Where Matricula = :MatriVehi", "and Cod_Mantto = :CodMantto"});
        t.Param("MatriVehi").SetAsInteger(vehiculo);
        t.Param("CodMantto").SetAsInteger(registro);
        t.Abrir();
        tablas.Tareas(t.q(), otras);
      }
      progreso.Paso();
    }
    if (c.ConEquipos) {
      RegistrosEquipos(ctx, vehiculo, c, progreso, [&](engine::TDataSet& equipo, engine::TDataSet& registro, int) {
        tablas.Registro(equipo, registro, true);
      });
    }
  }
  return tablas.Filas();
}

int PrepararListaTareas(const calc::CalcContext& ctx, const TCriteriosListaMantto& c, TTipoTareaInforme tipo,
                        const app::lists::TCriteriosVehiculos& vehiculos, app::lists::TProgreso& progreso) {
  if (tipo == TTipoTareaInforme::Ninguna) throw std::invalid_argument("the task report needs a task kind");
  const bool otras = tipo == TTipoTareaInforme::OtrasTareas;
  const int tarea = otras ? c.OtraTarea : c.Tarea;
  VaciarTablasInforme(ctx);
  TTablasInforme tablas(ctx);
  TConsulta matri(ctx, TBase::Principal, {"Select * Into Memory BdMatri from Matriculas"});
  for (Consulta(matri, CondicionMatriculas(vehiculos)); !matri.q().Eof(); matri.q().Next()) {
    const int vehiculo = Entero(matri.Campo("CODIGO"));
    TConsulta r(ctx, TBase::Principal, {"Select * Into Memory BdMtto from Mantenimiento"});
    for (Consulta(r, CondicionMantenimientos(vehiculo, c.Taller, c.Desde, c.Hasta, true)); !r.q().Eof(); r.q().Next()) {
      // A record is listed once, with every task of the kind it holds.
      TConsulta t(ctx, TBase::Principal);
      LeerTareas(t, otras ? "OtrasTarManttoReali" : "TareasManttoRealizadas", vehiculo, tarea,
                 Entero(r.Campo("CODIGO")), c, "Matricula");
      if (!t.q().IsEmpty()) {
        tablas.Registro(matri.q(), r.q(), false);
        tablas.Tareas(t.q(), otras);
      }
      progreso.Paso();
    }
    if (c.ConEquipos) {
      RegistrosEquipos(ctx, vehiculo, c, progreso,
                       [&](engine::TDataSet& equipo, engine::TDataSet& registro, int codigoEquipo) {
                         TConsulta t(ctx, TBase::Principal);
                         LeerTareas(t, otras ? "OtrasTarMttoEquiReali" : "TareasMttoEquiRealizadas", codigoEquipo,
                                    tarea, Entero(registro.FieldByName("CODIGO")), c, "Cod_Equipo");
                         if (t.q().IsEmpty()) return;
                         tablas.Registro(equipo, registro, true);
                         tablas.Tareas(t.q(), otras);
                       });
    }
  }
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

#include "app/breakdowns/lista_averias.h"

#include "app/breakdowns/condicion_grupo_averias.h"
#include "app/calc/calc_datos.h"
#include "app/lists/texto_filtro.h"
#include "common/mensajes.h"

namespace averias {

using app::lists::TTextoFiltro;
using calc::Entero;
using calc::TBase;
using calc::TConsulta;

namespace {

QString QLst(const char* texto) { return QString::fromUtf8(texto); }

void CopiarLst(engine::TDataSet& destino, const char* campo, const engine::TDataSet& origen, const char* de) {
  destino.FieldByName(campo).Assign(origen.FieldByName(de));
}

// The group text of a vehicle row when no group criterion chose it: the
// group rows' names, else the breakdown's own text (older data).
void GruposFila(const calc::CalcContext& ctx, engine::TEngineTable& l, const std::string& tabla,
                const char* campoUnidad, int unidad, int averia, int grupo) {
  const QString texto = TextoGruposAveria(ctx, tabla, campoUnidad, unidad, averia, grupo);
  if (!texto.isEmpty()) l.FieldByName("S_GRUPO_AVERIAS").SetAsString(calc::Ansi(texto.left(100)));
}

// ListaAverias open for appending, counting its rows.
class TListaAverias {
 public:
  explicit TListaAverias(const calc::CalcContext& ctx) : ctx_(ctx), lista_(ctx, TBase::Local, "ListaAverias") {
    lista_->EmptyTable();
  }

  void Vehiculo(const engine::TDataSet& vehiculo, const engine::TDataSet& averia, int grupo) {
    engine::TEngineTable& l = lista_.t();
    l.Append();
    calc::CopiarCamposIguales(averia, l, {"CODIGO", "MATRICULA", "EMPRESA", "MARCA", "MODELO", "TIPO_VEHI"});
    CopiarVehiculo(l, vehiculo);
    CopiarLst(l, "MATRICULA", vehiculo, "CODIGO");
    CopiarLst(l, "COD_AVERIA", averia, "CODIGO");
    GruposFila(ctx_, l, "GrupoAveriaRealizada", "Matricula", Entero(vehiculo.FieldByName("CODIGO")),
               Entero(averia.FieldByName("CODIGO")), grupo);
    l.FieldByName("ORDEN").SetAsInteger(1);
    l.Post();
    ++filas_;
  }

  void Equipo(const engine::TDataSet& equipo, const engine::TDataSet& averia, int grupo) {
    engine::TEngineTable& l = lista_.t();
    l.Append();
    CopiarLst(l, "COD_EQUIPO", equipo, "CODIGO");
    CopiarLst(l, "COD_UNIDAD", equipo, "COD_EQUIPO");
    CopiarLst(l, "MARCA", equipo, "S_MARCA_EQUI");
    CopiarLst(l, "MODELO", equipo, "S_MODELO_EQUI");
    CopiarLst(l, "S_MATRICULA", equipo, "MATRI_EQUI");
    CopiarLst(l, "TIPO_VEHI", equipo, "S_TIPO_EQUI");
    CopiarLst(l, "COD_AVERIA", averia, "CODIGO");
    for (const char* f : {"FECHAINICIO", "FECHAFIN"}) {
      if (calc::Fecha(averia.FieldByName(f)).isValid()) CopiarLst(l, f, averia, f);
    }
    for (const char* f : {"ESTADO", "REPARACION", "HORAS", "FACTURA", "OBSERVACIONES", "DIAS_TALLER", "S_SERVICIO",
                          "S_TALLER", "S_GRUPO_AVERIAS"}) {
      if (averia.FindField(f) != nullptr) CopiarLst(l, f, averia, f);
    }
    CopiarLst(l, "EMPRESA", averia, "S_EMPRESA");
    GruposFila(ctx_, l, "GrupoAveriaRealizada", "Cod_Equipo", Entero(equipo.FieldByName("CODIGO")),
               Entero(averia.FieldByName("CODIGO")), grupo);
    l.FieldByName("ORDEN").SetAsInteger(2);
    l.Post();
    ++filas_;
  }

  // A history breakdown under its archived vehicle.
  void Historico(const engine::TDataSet& vehiculo, const engine::TDataSet& averia) {
    engine::TEngineTable& l = lista_.t();
    l.Append();
    CopiarLst(l, "MATRICULA", vehiculo, "COD_MATRI");
    CopiarVehiculo(l, vehiculo);
    for (const char* f : {"FECHAINICIO", "FECHAFIN"}) {
      if (calc::Fecha(averia.FieldByName(f)).isValid()) CopiarLst(l, f, averia, f);
    }
    for (const char* f : {"HORAS", "KILOMETROS", "OBSERVACIONES", "TALLER", "S_TALLER", "FACTURA", "NUM_PEDIDO",
                          "COD_AVERIA", "DIAS_TALLER", "S_CONDUCTOR", "S_SERVICIO", "S_GRUPO_AVERIAS", "AVERIA",
                          "REPARACION"}) {
      CopiarLst(l, f, averia, f);
    }
    GruposFila(ctx_, l, "HistoGrupAverReali", "Matricula", Entero(vehiculo.FieldByName("COD_MATRI")),
               Entero(averia.FieldByName("COD_AVERIA")), 0);
    l.FieldByName("ORDEN").SetAsInteger(1);
    l.Post();
    ++filas_;
  }

  int Filas() const { return filas_; }

 private:
  // The vehicle's company, unit, make, model, registration and type, as a
  // live or an archived vehicle row keeps them.
  static void CopiarVehiculo(engine::TEngineTable& l, const engine::TDataSet& vehiculo) {
    CopiarLst(l, "EMPRESA", vehiculo, "S_EMPRESA");
    CopiarLst(l, "COD_UNIDAD", vehiculo, "COD_UNIDAD");
    CopiarLst(l, "MARCA", vehiculo, "S_MARCA");
    CopiarLst(l, "MODELO", vehiculo, "S_MODELO");
    CopiarLst(l, "S_MATRICULA", vehiculo, "MATRICULA");
    CopiarLst(l, "TIPO_VEHI", vehiculo, "S_TIPOVEHI");
  }

  calc::CalcContext ctx_;
  calc::TTabla lista_;
  int filas_ = 0;
};

TConsulta& AbrirLst(TConsulta& q, const QString& condicion, const char* cola = nullptr) {
  q.Linea(calc::Ansi(condicion));
  if (cola != nullptr) q.Linea(cola);
  q.Abrir();
  return q;
}

// With a group criterion a breakdown is listed only when its unit's group
// rows hold that group.
bool TieneGrupo(const calc::CalcContext& ctx, const char* campoUnidad, int unidad, int averia, int grupo) {
  return grupo <= 0 || !TextoGruposAveria(ctx, "GrupoAveriaRealizada", campoUnidad, unidad, averia, grupo).isEmpty();
}

}  // namespace

const std::array<TOrdenListaAverias, 5>& OrdenesListaAverias() {
  static const std::array<TOrdenListaAverias, 5> ordenes = {{
      {"Código", "Orden_CodUnidad", "Ordenado por Código de Unidad", TFormaInformeAverias::CodUnidad},
      {"Fecha", "Orden_Fecha", "Ordenado por Fecha", TFormaInformeAverias::Fecha},
      {"Taller", "Orden_Taller", "Ordenado por Taller", TFormaInformeAverias::Taller},
      {"Grupo de Avería", "Orden_Grupo", "Ordenado por Grupo de Avería", TFormaInformeAverias::Grupo},
      {"Número de Pedido", "Orden_Pedido", "Ordenado por Número de Pedido", TFormaInformeAverias::Pedido},
  }};
  return ordenes;
}

const TOrdenListaAverias& OrdenListaAverias(int opcion) {
  const auto& ordenes = OrdenesListaAverias();
  if (opcion < 0 || opcion >= static_cast<int>(ordenes.size())) return ordenes[1];
  return ordenes[static_cast<std::size_t>(opcion)];
}

QString CondicionListaAverias(int vehiculo, const TCriteriosListaAverias& c) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  t.Clave(QLst("Matricula = "), vehiculo);
  if (c.Estado == 0 || c.Estado == 1) t.Clave(QLst("Estado_Aver = "), c.Estado, true);
  if (c.Estado == 2) t.Condicion(QLst("(Estado_Aver = 0 or Estado_Aver = 1)"));
  t.Desde(QLst("FechaInicio"), c.Desde).Hasta(QLst("FechaInicio"), c.Hasta).Clave(QLst("Taller = "), c.Taller);
  return t.Resultado();
}

QString CondicionListaAveriasEqui(int equipo, const TCriteriosListaAverias& c) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  t.Clave(QLst("Cod_Equipo = "), equipo)
      .Desde(QLst("FechaInicio"), c.Desde)
      .Hasta(QLst("FechaInicio"), c.Hasta)
      .Clave(QLst("Taller = "), c.Taller);
  return t.Resultado();
}

QString TextoGruposAveria(const calc::CalcContext& ctx, const std::string& tabla, const char* campoUnidad,
                          int unidad, int averia, int grupo) {
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbGrupoAverReali from " + tabla,
               std::string("Where ") + campoUnidad + " = :Unidad", "and Cod_Averia = :CodAver"});
  if (grupo > 0) q.Linea("and Grupo_Averia = :GrupAver");
  q.Param("Unidad").SetAsInteger(unidad);
  q.Param("CodAver").SetAsInteger(averia);
  if (grupo > 0) q.Param("GrupAver").SetAsInteger(grupo);
  QStringList nombres;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const QString nombre = calc::Texto(q.Campo("S_GRUPO_AVERIA")).trimmed();
    if (!nombre.isEmpty()) nombres << nombre;
  }
  return nombres.join(QStringLiteral(", "));
}

int PrepararListaAverias(const calc::CalcContext& ctx, const TCriteriosListaAverias& c,
                         const app::lists::TCriteriosVehiculos& vehiculos, app::lists::TProgreso& progreso) {
  TListaAverias lista(ctx);
  TConsulta matri(ctx, TBase::Principal, {"Select * Into Memory BdMatri from Matriculas"});
  for (AbrirLst(matri, kit::CondicionMatriculas(vehiculos)); !matri.q().Eof(); matri.q().Next()) {
    const int vehiculo = Entero(matri.Campo("CODIGO"));
    if (vehiculo <= 0) continue;
    TConsulta r(ctx, TBase::Principal, {"Select * Into Memory DbAver", "from Averias"});
    for (AbrirLst(r, CondicionListaAverias(vehiculo, c), "ORDER BY FechaInicio"); !r.q().Eof(); r.q().Next()) {
      if (TieneGrupo(ctx, "Matricula", vehiculo, Entero(r.Campo("CODIGO")), c.Grupo)) {
        lista.Vehiculo(matri.q(), r.q(), c.Grupo);
      }
      progreso.Paso();
    }
    if (!c.ConEquipos) continue;
    TConsulta equipos(ctx, TBase::Principal,
                      {"Select * Into Memory BdEqui from Equipos1 ", "Where Matri_Vehi = :MatriVehi"});
    equipos.Param("MatriVehi").SetAsInteger(vehiculo);
    for (equipos.Abrir(); !equipos.q().Eof(); equipos.q().Next()) {
      const int equipo = Entero(equipos.Campo("CODIGO"));
      if (equipo <= 0) continue;
      TConsulta e(ctx, TBase::Principal, {"Select * Into Memory DbAverEqui ", "from AveriasEqui"});
      for (AbrirLst(e, CondicionListaAveriasEqui(equipo, c), "ORDER BY FechaInicio"); !e.q().Eof(); e.q().Next()) {
        if (TieneGrupo(ctx, "Cod_Equipo", equipo, Entero(e.Campo("CODIGO")), c.Grupo)) {
          lista.Equipo(equipos.q(), e.q(), c.Grupo);
        }
        progreso.Paso();
      }
    }
  }
  return lista.Filas();
}

bool PrepararParteAveria(const calc::CalcContext& ctx, int averia) {
  TListaAverias lista(ctx);
  TConsulta r(ctx, TBase::Principal, {"Select * Into Memory DbTabla from Averias", "Where Codigo = :CodAver"});
  r.Param("CodAver").SetAsInteger(averia);
  r.Abrir();
  if (r.q().Eof()) return false;
  TConsulta v(ctx, TBase::Principal, {"Select * Into Memory BdMatri from Matriculas", "Where Codigo = :CodMatri"});
  v.Param("CodMatri").SetAsInteger(Entero(r.Campo("MATRICULA")));
  v.Abrir();
  if (v.q().Eof()) return false;
  lista.Vehiculo(v.q(), r.q(), 0);
  // The work order heads with the breakdown's own company name.
  calc::TTabla l(ctx, TBase::Local, "ListaAverias");
  l->First();
  l->Edit();
  l->FieldByName("EMPRESA").Assign(r.Campo("S_EMPRESA"));
  l->Post();
  return true;
}

int PrepararListaHistoAverias(const calc::CalcContext& ctx, const TCriteriosListaHistoAverias& c,
                              app::lists::TProgreso& progreso) {
  TListaAverias lista(ctx);
  TTextoFiltro cv(TTextoFiltro::TUnion::Where);
  if (c.SoloUno) cv.Clave(QLst("Cod_Matri = "), c.Vehiculo);
  cv.Clave(QLst("Empresa = "), c.Empresa);
  TConsulta vehi(ctx, TBase::Principal, {"Select * Into Memory BdHistoVehi from HistoMatriculas"});
  for (AbrirLst(vehi, cv.Resultado()); !vehi.q().Eof(); vehi.q().Next()) {
    const int vehiculo = Entero(vehi.Campo("COD_MATRI"));
    TTextoFiltro ca(TTextoFiltro::TUnion::Where);
    ca.Clave(QLst("Matricula = "), vehiculo).Clave(QLst("Taller = "), c.Taller);
    if (c.Grupo > 0) ca.Condicion(CondicionGrupoAverias(ctx, "HistoGrupAverReali", vehiculo, c.Grupo, QLst("Cod_Averia")));
    ca.Desde(QLst("FechaInicio"), c.Desde).Hasta(QLst("FechaInicio"), c.Hasta);
    TConsulta r(ctx, TBase::Principal, {"Select * Into Memory DbHistoAver", "from HistoAverias"});
    for (AbrirLst(r, ca.Resultado(), "ORDER BY FechaInicio"); !r.q().Eof(); r.q().Next()) lista.Historico(vehi.q(), r.q());
    progreso.Paso();
  }
  return lista.Filas();
}

bool PrepararHistoAveriaSeleccionada(const calc::CalcContext& ctx, int vehiculo, int averia) {
  TListaAverias lista(ctx);
  TConsulta vehi(ctx, TBase::Principal,
                 {"Select * Into Memory BdHistoVehi from HistoMatriculas", "Where Cod_Matri = :CodMatri"});
  vehi.Param("CodMatri").SetAsInteger(vehiculo);
  vehi.Abrir();
  if (vehi.q().Eof()) return false;
  TConsulta r(ctx, TBase::Principal,
              {"Select * Into Memory DbHistoAver", "from HistoAverias", "Where Cod_Averia = :CodAver",
               "and Matricula = :CodMatri"});
  r.Param("CodAver").SetAsInteger(averia);
  r.Param("CodMatri").SetAsInteger(vehiculo);
  r.Abrir();
  if (r.q().Eof()) return false;
  lista.Historico(vehi.q(), r.q());
  return true;
}

// ---- The dialog

void TFiltroListaAverias::Mostrar() {
  kit::TCriteriosDialogoHisto::Mostrar();
  estado_ = -1;
  equipos_ = 1;
  orden_ = -1;
}

void TFiltroListaAverias::ElegirVehiculos(int opcion) { ElegirSeleccion(opcion); }

TCriteriosListaAverias TFiltroListaAverias::ListaCriterios() const {
  TCriteriosListaAverias c;
  c.Estado = estado_;
  c.Taller = c_.Taller;
  c.Grupo = c_.Otro("Grupo");
  c.Desde = c_.Desde;
  c.Hasta = c_.Hasta;
  c.SoloUno = c_.Seleccion == 0;
  c.ConEquipos = equipos_ == 0;
  return c;
}

TFiltroListaAverias::TResultado TFiltroListaAverias::Aceptar(int vehiculo, app::lists::TProgreso& progreso) {
  const TCriteriosListaAverias c = ListaCriterios();
  const app::lists::TCriteriosVehiculos vehiculos = kit::CriteriosInforme(ctx_, c.SoloUno, vehiculo);
  if (PrepararListaAverias(ctx_, c, vehiculos, progreso) < 1) {
    common::MostrarMensaje(QLst("Atención"), QLst("No existen datos para confeccionar informe"),
                           common::TipoMensaje::Atencion);
    return TResultado::SinDatos;
  }
  return TResultado::Informe;
}

}  // namespace averias

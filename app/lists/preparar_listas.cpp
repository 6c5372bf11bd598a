#include "app/lists/preparar_listas.h"

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "app/lists/filtros_listas.h"
#include "app/calc/filtros_calc.h"
#include "app/lists/texto_filtro.h"
#include "app/lists/texto_q.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_table.h"

namespace app::lists {

namespace {

using F = TTextoFiltro;

// "((Campo1 op v) or (Campo2 op v) or (Campo3 op v))".
QString TresLineas(const QString& campo, const QString& op, const QString& valor) {
  QStringList partes;
  for (int n = 1; n <= 3; ++n) partes << QStringLiteral("(%1%2 %3 %4)").arg(campo).arg(n).arg(op, valor);
  return QLatin1Char('(') + partes.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// The conditions shared by the vehicle and equipment walks: the one unit,
// the company and the state (the state first where `estadoPrimero`), the
// type, make, model and location (their column names), then the dates.
struct TColumnasUnidad {
  const char* Tipo;
  const char* Marca;
  const char* Modelo;
};

struct TCondicionesUnidad {
  bool SoloUno;
  int Codigo, Empresa;
  QString Estado;  // the state condition, "" for none
  int Tipo, Marca, Modelo, Localizacion;
};

F WhereUnidad(const TCondicionesUnidad& c, const TColumnasUnidad& columnas, bool estadoPrimero) {
  F t(F::TUnion::Where);
  if (c.SoloUno) t.Clave(Q("Codigo = "), c.Codigo);
  auto estado = [&] {
    if (!c.Estado.isEmpty()) t.Condicion(c.Estado);
  };
  if (estadoPrimero) estado();
  t.Clave(Q("Empresa = "), c.Empresa);
  if (!estadoPrimero) estado();
  t.Clave(Q(columnas.Tipo), c.Tipo)
      .Clave(Q(columnas.Marca), c.Marca)
      .Clave(Q(columnas.Modelo), c.Modelo)
      .Clave(Q("Localizacion = "), c.Localizacion);
  return t;
}

// The equipment lists name the state before the company in the work-hours
// list, after it in the others.
QString WhereEquipos(const TCriteriosEquipos& c, bool estadoPrimero = false) {
  const QString estado = QString::fromStdString(calc::CondicionEstadoEquipo(c.Estado));
  return WhereUnidad({c.SoloUno, c.Equipo, c.Empresa, estado, c.Tipo, c.Marca, c.Modelo, c.Localizacion},
                     {"Tipo_Equi = ", "Marca_Equi = ", "Modelo_Equi = "}, estadoPrimero)
      .Entre(Q("Fecha_Alta"), c.AltaDesde, c.AltaHasta)
      .Resultado();
}

// The next-maintenance list names the state before the company, the
// intervals list after it.
QString WhereVehiculos(const TCriteriosVehiculos& c, bool estadoPrimero) {
  return WhereUnidad({c.SoloUno, c.Vehiculo, c.Empresa, CondicionEstadoVehi(c.Estado), c.Tipo, c.Marca, c.Modelo,
                      c.Localizacion},
                     {"Tipo_Vehi = ", "Marca = ", "Modelo = "}, estadoPrimero)
      .Desde(Q("Fecha_Matricula"), c.FechaMatricula)
      .Desde(Q("Fecha_Alta"), c.FechaAlta)
      .Resultado();
}

// An open query over the rows of one statement.
std::unique_ptr<engine::TEngineQuery> Abrir(const TConexion& conexion, const QStringList& lineas) {
  auto q = NuevaConsulta(conexion, lineas);
  q->Open();
  return q;
}

int CodigoDe(const engine::TDataSet& fila) { return static_cast<int>(fila.FieldByName("Codigo").AsInteger()); }

// Walks the rows of `filas` (ordered by the unit's code in `campo`) beside
// the units (ordered by Codigo): `fila` hears each row with its unit, the
// units in their order, a unit's rows in theirs. `unidad`, when given, hears
// each unit after its rows. Rows of no unit listed are passed over.
void RecorrerPorUnidad(engine::TEngineQuery& unidades, engine::TEngineQuery& filas, const char* campo,
                       const std::function<void(const engine::TDataSet&, const engine::TDataSet&)>& fila,
                       const std::function<void(const engine::TDataSet&)>& unidad = {}) {
  filas.First();
  for (unidades.First(); !unidades.Eof(); unidades.Next()) {
    const std::int64_t codigo = unidades.FieldByName("Codigo").AsLargeInt();
    while (!filas.Eof() && filas.FieldByName(campo).AsLargeInt() < codigo) filas.Next();
    for (; !filas.Eof() && filas.FieldByName(campo).AsLargeInt() == codigo; filas.Next())
      fila(unidades, filas);
    if (unidad) unidad(unidades);
  }
}

// The target table of a list: rows appended field by field.
class TDestino {
 public:
  TDestino(const TConexion& local, const char* tabla) {
    lista_.SetSessionName(local.Sesion);
    lista_.SetDatabaseName(local.Base);
    lista_.SetTableName(tabla);
    lista_.Open();
  }
  void Nueva() { lista_.Append(); }
  // The source value as it is (a blank stays blank).
  void Copiar(const char* destino, const engine::TDataSet& fila, const char* origen) {
    lista_.FieldByName(destino).Assign(fila.FieldByName(origen));
  }
  // Only a value other than 0.
  void CopiarSiNoCero(const char* destino, const engine::TDataSet& fila, const char* origen) {
    const engine::TField& campo = fila.FieldByName(origen);
    if (!campo.IsNull() && campo.AsFloat() != 0) lista_.FieldByName(destino).Assign(campo);
  }
  void Entero(const char* destino, long long valor) { lista_.FieldByName(destino).SetAsInteger(valor); }
  // Every field of the target that the source row also has.
  void CopiarHomonimos(const engine::TDataSet& fila) {
    for (int i = 0; i < lista_.FieldCount(); ++i) {
      engine::TField& campo = lista_.Fields(i);
      if (campo.DataType() == engine::TFieldType::ftAutoInc) continue;
      if (const engine::TField* origen = fila.FindField(campo.FieldName())) campo.Assign(*origen);
    }
  }
  void Post() {
    lista_.Post();
    ++filas_;
  }
  int Filas() const { return filas_; }
  engine::TEngineTable& Tabla() { return lista_; }

 private:
  engine::TEngineTable lista_;
  int filas_ = 0;
};

// What CopiarVehiculo reads of a vehicle, as a select list: a whole-fleet
// list reads these columns alone (over a server, only these travel).
const char* const kColumnasVehiculo =
    "Codigo, S_Empresa, Cod_Unidad, S_Marca, S_Modelo, Matricula, Kilometros, Total_Horas, S_TipoVehi";

// A vehicle list row's vehicle: company, unit, make, model, plate and code,
// its kilometres (into `km`), hours and type.
void CopiarVehiculo(TDestino& d, const engine::TDataSet& v, const char* km) {
  d.Copiar("EMPRESA", v, "S_EMPRESA");
  d.Copiar("COD_UNIDAD", v, "COD_UNIDAD");
  d.Copiar("MARCA", v, "S_MARCA");
  d.Copiar("MODELO", v, "S_MODELO");
  d.Copiar("S_MATRICULA", v, "MATRICULA");
  d.Entero("MATRICULA", CodigoDe(v));
  d.Copiar(km, v, "KILOMETROS");
  d.Copiar("HORAS", v, "TOTAL_HORAS");
  d.Copiar("TIPO_VEHI", v, "S_TIPOVEHI");
}

// The refuellings of one machine (of every machine with 0).
QString WhereRepostajes(int equipo, const TCriteriosRepostajesEqui& c) {
  F t(F::TUnion::Where);
  t.Clave(Q("Cod_Equipo = "), equipo);
  if (c.Deposito > 0) t.Condicion(TresLineas(Q("Deposito"), Q("="), QString::number(c.Deposito)));
  if (c.Surtidor > 0) t.Condicion(TresLineas(Q("Surtidor"), Q("="), QString::number(c.Surtidor)));
  if (c.Desde.isValid()) t.Condicion(TresLineas(Q("Fecha"), Q(">="), FechaEntreComillas(c.Desde)));
  if (c.Hasta.isValid()) t.Condicion(TresLineas(Q("Fecha"), Q("<="), FechaEntreComillas(c.Hasta)));
  if (c.Combustible > 0) t.Condicion(TresLineas(Q("Combustible"), Q("="), QString::number(c.Combustible)));
  if (c.FormaPago > 0) t.Condicion(TresLineas(Q("Forma_Pago"), Q("="), QString::number(c.FormaPago)));
  if (c.RepostadoPor > 0) t.Condicion(TresLineas(Q("Repostado_Por"), Q("="), QString::number(c.RepostadoPor)));
  static const QStringList exigibles = {Q("Deposito"), Q("Surtidor"), Q("Forma_Pago"), Q("Repostado_Por"),
                                        Q("Combustible")};
  if (exigibles.contains(c.Exige)) t.Condicion(TresLineas(c.Exige, Q(">"), Q("0")));
  return t.Resultado();
}

}  // namespace

void TProgreso::Paso() {
  ++contador_;
  if (mostrar_) mostrar_(contador_);
  if (contador_ >= 100) contador_ = 0;
}

int PrepararListaRepostajesEqui(const TConexion& principal, const TConexion& local,
                                const TCriteriosRepostajesEqui& criterios, TProgreso& progreso) {
  // The machines and their refuellings in one query each, both by machine
  // code, walked together.
  auto equipos = Abrir(principal, {Q("Select * Into Memory DbEquipos"),
                                   Q("from Equipos1 ") + WhereEquipos(criterios), Q("ORDER BY Codigo")});
  auto repostajes =
      Abrir(principal,
            {Q("Select * Into Memory DbCombusEqui"),
             Q("from CombusEqui ") + WhereRepostajes(criterios.SoloUno ? criterios.Equipo : 0, criterios),
             Q("ORDER BY Cod_Equipo")});
  TDestino destino(local, "LisCombusEqui");
  engine::TEngineTable& lista = destino.Tabla();
  RecorrerPorUnidad(
      *equipos, *repostajes, "Cod_Equipo",
      [&](const engine::TDataSet& e, const engine::TDataSet& r) {
        for (int n = 1; n <= 3; ++n) {
          auto campo = [&](const char* nombre) -> engine::TField& {
            return r.FieldByName(std::string(nombre) + std::to_string(n));
          };
          if (campo("COMBUSTIBLE").AsInteger() <= 0) continue;
          auto texto = [&](const char* campoDestino, const engine::TField& origen) {
            lista.FieldByName(campoDestino).SetAsString(origen.AsString());
          };
          destino.Nueva();
          texto("EMPRESA", e.FieldByName("S_EMPRESA"));
          texto("COD_EQUI", e.FieldByName("COD_EQUIPO"));
          texto("MARCA_EQUI", e.FieldByName("S_MARCA_EQUI"));
          texto("MODELO_EQUI", e.FieldByName("S_MODELO_EQUI"));
          texto("MATRI_EQUI", e.FieldByName("MATRI_EQUI"));
          texto("S_EQUIPO", e.FieldByName("S_TIPO_EQUI"));
          if (!campo("FECHA").IsNull()) lista.FieldByName("FECHA").SetAsDateTime(campo("FECHA").AsDateTime());
          const double cantidad = campo("CANTIDAD").AsFloat();
          const double anterior = campo("HORAS_ANT").AsFloat();
          const double actual = campo("HORAS_ACT").AsFloat();
          lista.FieldByName("CANTIDAD").SetAsFloat(cantidad);
          lista.FieldByName("PRECIO").SetAsFloat(campo("PRECIO").AsFloat());
          lista.FieldByName("IMPORTE").SetAsFloat(campo("IMPORTE").AsFloat());
          texto("COMBUSTIBLE", campo("S_COMBUSTIBLE"));
          lista.FieldByName("H_ANTERIOR").SetAsFloat(anterior);
          lista.FieldByName("H_ACTUAL").SetAsFloat(actual);
          // Hours and consumption only when the counter went up.
          if (actual > anterior) {
            lista.FieldByName("HORAS_TRABAJO").SetAsFloat(actual - anterior);
            lista.FieldByName("CONSU_MEDIO_H").SetAsFloat(cantidad / (actual - anterior));
          }
          texto("REPOS_POR", campo("S_REPOS_POR"));
          texto("FORMAPAGO", campo("S_FORMAPAGO"));
          texto("DEPOSITO", campo("S_DEPOSITO"));
          texto("C_PROPIO", campo("S_COMBUS_PROPIO"));
          // The pump, the discount, the total and the notes of the line.
          texto("SURTIDOR", campo("S_SURTIDOR"));
          for (const char* dinero : {"TIPO_DESCUENTO", "DESCUENTO", "TOTAL"}) {
            const engine::TField& origen = r.FieldByName(std::string(dinero) + "_" + std::to_string(n));
            if (!origen.IsNull()) lista.FieldByName(dinero).SetAsFloat(origen.AsFloat());
          }
          texto("NOTAS", r.FieldByName("NOTAS_" + std::to_string(n)));
          destino.Post();
        }
      },
      [&](const engine::TDataSet&) { progreso.Paso(); });
  return destino.Filas();
}

namespace {

// The values of `campos` of every row of `filas`, filed by the row's unit
// (the integer field `unidad`), each unit's rows in the query's order.
template <std::size_t N>
std::unordered_map<std::int64_t, std::vector<std::array<engine::TValue, N>>> PorUnidad(
    engine::TEngineQuery& filas, const char* unidad, const std::array<const char*, N>& campos) {
  std::unordered_map<std::int64_t, std::vector<std::array<engine::TValue, N>>> r;
  for (filas.First(); !filas.Eof(); filas.Next()) {
    std::array<engine::TValue, N> valores;
    for (std::size_t i = 0; i < N; ++i) valores[i] = filas.FieldByName(campos[i]).Value();
    r[filas.FieldByName(unidad).AsLargeInt()].push_back(std::move(valores));
  }
  return r;
}

}  // namespace

int PrepararListaProxMantto(const TConexion& principal, const TConexion& local, const TCriteriosVehiculos& c,
                            bool conEquipos, TProgreso& progreso) {
  // The vehicles, the tasks, the mounted machines and their tasks in one
  // query each, whatever the fleet's size: the vehicles as the register
  // holds them, each vehicle's tasks by task, then each of its machines (as
  // their table holds them) with the machine's tasks by task.
  auto vehiculos = Abrir(principal, {Q("Select ") + Q(kColumnasVehiculo) + Q(" Into Memory DbMatri"),
                                      Q("from Matriculas") + WhereVehiculos(c, true)});
  static constexpr std::array<const char*, 5> kTarea = {"TAREA", "FECHAPROXMANTTO", "KMPROXMANTTO",
                                                        "HORASPROXMANTTO", "FECHA"};
  auto tareas = PorUnidad(*Abrir(principal, {Q("Select Matricula, Tarea, FechaProxMantto, KmProxMantto, HorasProxMantto, Fecha Into Memory DbProx "
                                                   "from ProxMantto") +
                                                 F(F::TUnion::Where).Clave(Q("Matricula = "), c.SoloUno ? c.Vehiculo : 0).Resultado(),
                                             Q("ORDER BY Tarea")}),
                          "Matricula", kTarea);
  static constexpr std::array<const char*, 8> kEquipo = {"CODIGO",        "S_EMPRESA",     "COD_EQUIPO",
                                                         "MATRI_EQUI",    "S_MARCA_EQUI",  "S_MODELO_EQUI",
                                                         "S_TIPO_EQUI",   "HORAS_TRABAJO"};
  static constexpr std::array<const char*, 4> kTareaEqui = {"S_TAREA", "FECHAPROXMANTTO", "HORASPROXMANTTO", "FECHA"};
  decltype(PorUnidad(std::declval<engine::TEngineQuery&>(), "", kEquipo)) equipos;
  decltype(PorUnidad(std::declval<engine::TEngineQuery&>(), "", kTareaEqui)) tareasEqui;
  if (conEquipos) {
    equipos = PorUnidad(*Abrir(principal, {Q("Select Codigo, S_Empresa, Cod_Equipo, Matri_Equi, S_Marca_Equi, S_Modelo_Equi, S_Tipo_Equi, "
                                                 "Horas_Trabajo, Matri_Vehi Into Memory BdEqui from Equipos1") +
                                               F(F::TUnion::Where).Clave(Q("Matri_Vehi = "), c.SoloUno ? c.Vehiculo : 0).Resultado()}),
                        "Matri_Vehi", kEquipo);
    tareasEqui = PorUnidad(*Abrir(principal, {Q("Select Cod_Equipo, S_Tarea, FechaProxMantto, HorasProxMantto, Fecha, Tarea "
                                     "Into Memory DbMantto from ProxManttoEqui"), Q("ORDER BY Tarea")}),
                           "Cod_Equipo", kTareaEqui);
  }
  TDestino d(local, "ListaProxMantto");
  const auto valores = [&d](const auto& campos, const auto& fila) {
    for (std::size_t i = 0; i < fila.size(); ++i) d.Tabla().FieldByName(campos[i]).SetValue(fila[i]);
  };
  for (vehiculos->First(); !vehiculos->Eof(); vehiculos->Next()) {
    const engine::TDataSet& v = *vehiculos;
    const int codigo = CodigoDe(v);
    for (const auto& t : tareas[codigo]) {
      d.Nueva();
      CopiarVehiculo(d, v, "KILOMETROS");
      valores(kTarea, t);
      d.Entero("ORDEN", 1);
      d.Post();
    }
    progreso.Paso();
    if (!conEquipos) continue;
    for (const auto& e : equipos[codigo]) {
      static constexpr std::array<const char*, 8> kDestinoEquipo = {nullptr, "EMPRESA",  "COD_UNIDAD", "S_MATRICULA",
                                                                    "MARCA",  "MODELO", "TIPO_VEHI",  "HORAS"};
      for (const auto& t : tareasEqui[e[0].IsNull() ? 0 : e[0].Integer()]) {
        d.Nueva();
        for (std::size_t i = 1; i < e.size(); ++i) d.Tabla().FieldByName(kDestinoEquipo[i]).SetValue(e[i]);
        static constexpr std::array<const char*, 4> kDestinoTarea = {"TAREA", "FECHAPROXMANTTO", "HORASPROXMANTTO",
                                                                     "FECHA"};
        valores(kDestinoTarea, t);
        d.Entero("ORDEN", 2);
        d.Post();
      }
      progreso.Paso();
    }
  }
  return d.Filas();
}

int PrepararListaProxManttoEqui(const TConexion& principal, const TConexion& local, const TCriteriosEquipos& c,
                                int taller, const QDate& desde, const QDate& hasta) {
  // The machines, their records of the workshop and period, and the records'
  // next-due tasks in one query each: machines by code, each machine's
  // records as its table holds them, each record's tasks by task.
  auto equipos = Abrir(principal, {Q("Select * Into Memory BdEquipos"), Q("from Equipos1") + WhereEquipos(c),
                                   Q("ORDER BY Codigo")});
  const QString where = F(F::TUnion::Where)
                            .Clave(Q("Cod_Equipo = "), c.SoloUno ? c.Equipo : 0)
                            .Clave(Q("Taller = "), taller)
                            .Entre(Q("Fecha"), desde, hasta)
                            .Resultado();
  auto mantto = Abrir(principal, {Q("Select Codigo, Cod_Equipo"), Q("Into Memory BdManttoEqui"),
                                  Q("from ManttoEquipos ") + where, Q("ORDER BY Cod_Equipo")});
  // Each chosen record's tasks: date, task, next date, next hours.
  using TTarea = std::array<engine::TValue, 4>;
  std::unordered_map<std::int64_t, std::vector<TTarea>> tareas;
  for (mantto->First(); !mantto->Eof(); mantto->Next())
    tareas.try_emplace(mantto->FieldByName("Codigo").AsLargeInt());
  if (!tareas.empty()) {
    auto proximas =
        Abrir(principal, {Q("Select Cod_Mantto, Fecha, S_Tarea, FechaProxMantto, HorasProxMantto, Tarea"),
                          Q("Into Memory BdProxManttoEqui from ProxManttoEqui"), Q("ORDER BY Tarea")});
    for (proximas->First(); !proximas->Eof(); proximas->Next()) {
      const auto suyas = tareas.find(proximas->Fields(0).AsLargeInt());
      if (suyas == tareas.end()) continue;
      suyas->second.push_back({proximas->Fields(1).Value(), proximas->Fields(2).Value(),
                               proximas->Fields(3).Value(), proximas->Fields(4).Value()});
    }
  }
  TDestino d(local, "ListaProxManttoEqui");
  RecorrerPorUnidad(*equipos, *mantto, "Cod_Equipo",
                    [&](const engine::TDataSet& e, const engine::TDataSet& m) {
                      for (const TTarea& t : tareas[m.FieldByName("Codigo").AsLargeInt()]) {
                        d.Nueva();
                        d.Copiar("EMPRESA", e, "S_EMPRESA");
                        d.Copiar("S_EQUIPO", e, "S_TIPO_EQUI");
                        d.Copiar("HORAS", e, "HORAS_TRABAJO");
                        d.Copiar("MATRI_EQUI", e, "MATRI_EQUI");
                        d.Copiar("COD_EQUI", e, "COD_EQUIPO");
                        d.Copiar("MARCA_EQUI", e, "S_MARCA_EQUI");
                        d.Copiar("MODELO_EQUI", e, "S_MODELO_EQUI");
                        const char* campos[] = {"FECHA", "TAREA", "FECHAPROXMANTTO", "HORASPROXMANTTO"};
                        for (std::size_t i = 0; i < t.size(); ++i)
                          d.Tabla().FieldByName(campos[i]).SetValue(t[i]);
                        d.Post();
                      }
                    });
  return d.Filas();
}

int PrepararListaHorasEqui(const TConexion& principal, const TConexion& local, const TCriteriosEquipos& c,
                           const QDate& desde, const QDate& hasta, TProgreso& progreso) {
  // The machines and the works of the period in one query each, both by
  // machine code, walked together.
  auto equipos = Abrir(principal, {Q("Select * Into Memory BdEqui"),
                                   Q("from Equipos1 ") + WhereEquipos(c, true), Q("ORDER BY Codigo")});
  const QString where = F(F::TUnion::Where)
                            .Clave(Q("Cod_Equipo = "), c.SoloUno ? c.Equipo : 0)
                            .Entre(Q("Fecha_Ini"), desde, hasta)
                            .Resultado();
  auto trabajos = Abrir(principal, {Q("Select * Into Memory BdTrabEqui"), Q("from TrabajosEqui") + where,
                                    Q("ORDER BY Cod_Equipo")});
  TDestino d(local, "ListaTrabajosEqui");
  RecorrerPorUnidad(
      *equipos, *trabajos, "Cod_Equipo",
      [&](const engine::TDataSet& e, const engine::TDataSet& t) {
        d.Nueva();
        d.Copiar("EMPRESA", e, "S_EMPRESA");
        for (const char* campo : {"COD_EQUIPO", "S_EQUIPO", "MATRI_EQUI", "COD_EQUI", "HORAS_TRABAJO",
                                  "FECHA_INI", "TRABAJO", "NOTAS", "HORAS_ANTERIOR", "HORAS_ACTUAL"})
          d.Copiar(campo, t, campo);
        d.Copiar("MARCA_EQUI", t, "S_MARCA_EQUI");
        d.Copiar("MODELO_EQUI", t, "S_MODELO_EQUI");
        d.Copiar("HORAS_EQUIPO", e, "HORAS_TRABAJO");
        d.Post();
      },
      [&](const engine::TDataSet&) { progreso.Paso(); });
  return d.Filas();
}

int PrepararListaIntervalos(const TConexion& principal, const TConexion& local, const TCriteriosVehiculos& c,
                            TProgreso& progreso) {
  // The vehicles and the intervals in one query each, both by vehicle code,
  // walked together.
  auto vehiculos = Abrir(
      principal,
      {Q("Select ") + Q(kColumnasVehiculo) + Q(" Into Memory BdTabla from Matriculas ") + WhereVehiculos(c, false),
       Q("ORDER BY Codigo")});
  auto intervalos = Abrir(
      principal, {Q("Select * Into Memory BdIntervalos from IntervalosMantto") +
                      F(F::TUnion::Where).Clave(Q("Matricula = "), c.SoloUno ? c.Vehiculo : 0).Resultado(),
                  Q("ORDER BY Matricula")});
  TDestino d(local, "ListaIntervalos");
  RecorrerPorUnidad(*vehiculos, *intervalos, "Matricula",
                    [&](const engine::TDataSet& v, const engine::TDataSet& i) {
                      d.Nueva();
                      CopiarVehiculo(d, v, "KM_ACTUAL");
                      d.Copiar("TAREA", i, "TAREA");
                      d.Copiar("S_TAREA", i, "S_TAREA");
                      for (const char* periodo : {"INTERVALOKM", "INTERVALOMESES", "INTERVALODIAS"})
                        d.CopiarSiNoCero(periodo, i, periodo);
                      d.Copiar("OBSERVACIONES", i, "OBSERVACIONES");
                      d.CopiarSiNoCero("INTERVALOHORAS", i, "INTERVALOHORAS");
                      d.Post();
                      progreso.Paso();
                    });
  return d.Filas();
}

int PrepararListaPedidosProv(const TConexion& principal, const TConexion& local, int numPedido, int codPedido,
                             TProgreso& progreso) {
  auto pedidos = Abrir(principal, {Q("Select * Into Memory BdPed from PedidoRep") +
                                   F(F::TUnion::Where).Condicion(QStringLiteral("Num_Pedido = %1").arg(numPedido)).Resultado()});
  TDestino ordenes(local, "ListaPedidos");
  TDestino lineas(local, "ListaRepuPed");
  for (pedidos->First(); !pedidos->Eof(); pedidos->Next()) {
    ordenes.Nueva();
    ordenes.CopiarHomonimos(*pedidos);
    ordenes.Post();
    auto repuestos = Abrir(principal, {Q("Select * Into Memory DbRepPed"),
                                       Q("from Repuestos") + F(F::TUnion::Where)
                                                                 .Condicion(QStringLiteral("Pedido = %1").arg(numPedido))
                                                                 .Condicion(QStringLiteral("Cod_Pedido = %1").arg(codPedido))
                                                                 .Resultado()});
    for (repuestos->First(); !repuestos->Eof(); repuestos->Next()) {
      lineas.Nueva();
      lineas.CopiarHomonimos(*repuestos);
      lineas.Post();
    }
    progreso.Paso();
  }
  return lineas.Filas();
}

}  // namespace app::lists

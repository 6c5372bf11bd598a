#include "app/vehreports/gastos_equipos_repu.h"

#include <string>
#include <vector>

#include "common/util_sistema.h"

namespace vehreports {

using calc::TBase;
using calc::TConsulta;

namespace {

// A source of part lines: its table, its vehicle field, and whether it is a
// warehouse issue (ARTICULO and OBSERVACIONES instead of REPUESTOS and
// NOTAS).
struct TFuenteRepu {
  const char* tabla;
  const char* campo_vehiculo;
  bool salida;
};

constexpr TFuenteRepu kFuentesRepu[] = {
    {"RepuMantto", "Matricula", false},    {"RepuAverias", "Matricula", false},
    {"SalidaRep", "Matri_Vehi", true},     {"HistoRepuMantto", "Matricula", false},
    {"HistoRepuAver", "Matricula", false}, {"HistoSaleRep", "Matri_Vehi", true},
};

void AnadirCondicionRepu(std::string& condicion, const std::string& criterio) {
  condicion += condicion.empty() ? " Where " : " and ";
  condicion += criterio;
}

std::string CondicionRepu(const TFuenteRepu& f, int vehiculo, const TPeriodoGasto& periodo, int proveedor) {
  std::string c;
  AnadirCondicionRepu(c, std::string(f.campo_vehiculo) + " = " + std::to_string(vehiculo));
  if (proveedor > 0) AnadirCondicionRepu(c, "Proveedor = " + std::to_string(proveedor));
  if (periodo.Desde.isValid())
    AnadirCondicionRepu(c, "Fecha >= '" + common::FechaSql(periodo.Desde).toStdString() + "'");
  if (periodo.Hasta.isValid())
    AnadirCondicionRepu(c, "Fecha <= '" + common::FechaSql(periodo.Hasta).toStdString() + "'");
  return c;
}

void TextoListaRepu(engine::TEngineTable& t, const char* campo, const QString& valor) {
  engine::TField& f = t.FieldByName(campo);
  f.SetAsString(calc::Ansi(f.Size() > 0 ? valor.left(f.Size()) : valor));
}

void AnotarRepuesto(calc::TTabla& lista, const engine::TEngineQuery& q, const TFuenteRepu& f,
                    const TIdentidadGasto& v) {
  engine::TEngineTable& t = lista.t();
  t.Append();
  t.FieldByName("MATRICULA").SetAsInteger(v.Codigo);
  TextoListaRepu(t, "S_MATRICULA", v.Matricula);
  TextoListaRepu(t, "S_TIPO_VEHI", v.Tipo);
  TextoListaRepu(t, "COD_UNIDAD", v.Unidad);
  TextoListaRepu(t, "MARCA_VEHI", v.Marca);
  TextoListaRepu(t, "MODELO_VEHI", v.Modelo);
  TextoListaRepu(t, "S_EMPRESA", v.Empresa);
  t.FieldByName("ARTICULO").Assign(q.FieldByName(f.salida ? "ARTICULO" : "REPUESTOS"));
  t.FieldByName("NOTAS").Assign(q.FieldByName(f.salida ? "OBSERVACIONES" : "NOTAS"));
  for (const char* campo : {"REFERENCIA", "TIPO", "MEDIDA", "S_PROVEEDOR", "FECHA", "CANTIDAD", "PRECIO", "IMPORTE",
                            "DESCUENTO", "BASE_IMPONIBLE", "IMPUESTOS", "TOTAL", "TIPO_DESCUENTO", "TIPO_IMPUESTO"}) {
    t.FieldByName(campo).Assign(q.FieldByName(campo));
  }
  t.Post();
}

// A machine of the vehicle, with the identity its rows carry.
TIdentidadGasto IdentidadEquipoGastos(const engine::TEngineQuery& q) {
  TIdentidadGasto id;
  id.Codigo = calc::Entero(q.FieldByName("CODIGO"));
  id.Matricula = calc::Texto(q.FieldByName("MATRI_EQUI"));
  id.Tipo = calc::Texto(q.FieldByName("S_TIPO_EQUI"));
  id.Unidad = calc::Texto(q.FieldByName("COD_EQUIPO"));
  id.Marca = calc::Texto(q.FieldByName("S_MARCA_EQUI"));
  id.Modelo = calc::Texto(q.FieldByName("S_MODELO_EQUI"));
  id.Empresa = calc::Texto(q.FieldByName("S_EMPRESA"));
  return id;
}

int GastosUnEquipo(const calc::CalcContext& ctx, calc::TTabla& lista, const TIdentidadGasto& e, TGastoEqui tipo,
                 const TPeriodoGasto& periodo, int tipo_combus, bool con_impuestos) {
  const auto elegida = [tipo](TGastoEqui t) { return tipo == TGastoEqui::Ninguno || tipo == t; };
  int filas = 0;
  if (elegida(TGastoEqui::Averias)) {
    filas += AnotarGastoCategoria(lista, e, orden_gasto::kAveriasEquipo, QStringLiteral("AVERIAS DE EQUIPOS"),
                                  AcumDe(GastoAveriasEquipo(ctx, e.Codigo, periodo).Juntos()), con_impuestos);
  }
  if (elegida(TGastoEqui::Combustible)) {
    // Fuel goes into the labour column, whatever the tax choice.
    TAcumGasto combustible;
    combustible.BaseMob = ValorSuma(GastoCombustibleEquipo(ctx, e.Codigo, periodo, tipo_combus).Juntos().ManoObra.Base);
    filas += AnotarGastoCategoria(lista, e, orden_gasto::kCombustibleEquipo,
                                  QStringLiteral("COMBUSTIBLE DE EQUIPOS"), combustible, false);
  }
  if (elegida(TGastoEqui::Controles)) {
    filas += AnotarGastoCategoria(lista, e, orden_gasto::kControlesEquipo, QStringLiteral("CONTROLES DE EQUIPOS"),
                                  AcumDe(GastoControlesEquipo(ctx, e.Codigo, periodo).Juntos()), con_impuestos);
  }
  if (elegida(TGastoEqui::Mantenimiento)) {
    filas += AnotarGastoCategoria(lista, e, orden_gasto::kManttoEquipo, QStringLiteral("MANTENIMIENTO DE EQUIPOS"),
                                  AcumDe(GastoManttoEquipo(ctx, e.Codigo, periodo).Juntos()), con_impuestos);
  }
  return filas;
}

}  // namespace

int GastosRepuestos(const calc::CalcContext& ctx, calc::TTabla& lista_repu, const TIdentidadGasto& vehiculo,
                    const TPeriodoGasto& periodo, int proveedor) {
  if (vehiculo.Codigo <= 0) return 0;
  int filas = 0;
  for (const TFuenteRepu& f : kFuentesRepu) {
    TConsulta q(ctx, TBase::Principal,
                {std::string("Select * Into Memory DbMtto from ") + f.tabla +
                 CondicionRepu(f, vehiculo.Codigo, periodo, proveedor)});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      if (f.salida && (calc::Entero(q.Campo("COD_MANTTO")) > 0 || calc::Entero(q.Campo("COD_AVERIA")) > 0)) continue;
      AnotarRepuesto(lista_repu, q.q(), f, vehiculo);
      ++filas;
    }
  }
  return filas;
}

TEquiposVehiculos EquiposVehiculos(const calc::CalcContext& ctx, int vehiculo) {
  std::string condicion = "from Equipos1";
  if (vehiculo > 0) condicion += " Where Matri_Vehi = " + std::to_string(vehiculo);
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory TablaEqui", condicion});
  TEquiposVehiculos equipos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const TIdentidadGasto e = IdentidadEquipoGastos(q.q());
    const int montado = calc::Entero(q.Campo("MATRI_VEHI"));
    if (e.Codigo > 0 && montado > 0) equipos[montado].push_back(e);
  }
  return equipos;
}

int GastosEquipos(const calc::CalcContext& ctx, calc::TTabla& lista, const std::vector<TIdentidadGasto>& equipos,
                  TGastoEqui tipo, const TPeriodoGasto& periodo, int tipo_combus, bool con_impuestos) {
  int filas = 0;
  for (const TIdentidadGasto& e : equipos) filas += GastosUnEquipo(ctx, lista, e, tipo, periodo, tipo_combus, con_impuestos);
  return filas;
}

int GastosEquiposVehiculo(const calc::CalcContext& ctx, calc::TTabla& lista, int vehiculo, TGastoEqui tipo,
                          const TPeriodoGasto& periodo, int tipo_combus, bool con_impuestos) {
  if (vehiculo <= 0) return 0;
  const TEquiposVehiculos equipos = EquiposVehiculos(ctx, vehiculo);
  const auto it = equipos.find(vehiculo);
  return it == equipos.end() ? 0 : GastosEquipos(ctx, lista, it->second, tipo, periodo, tipo_combus, con_impuestos);
}

}  // namespace vehreports

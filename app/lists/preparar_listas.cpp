#include "app/lists/preparar_listas.h"

#include "app/lists/texto_filtro.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_table.h"

namespace app::lists {

namespace {

using F = TTextoFiltro;

QString Q(const char* texto) { return QString::fromUtf8(texto); }

// "((Campo1 op v) or (Campo2 op v) or (Campo3 op v))".
QString TresLineas(const QString& campo, const QString& op, const QString& valor) {
  QStringList partes;
  for (int n = 1; n <= 3; ++n) partes << QStringLiteral("(%1%2 %3 %4)").arg(campo).arg(n).arg(op, valor);
  return QLatin1Char('(') + partes.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString WhereEquipos(const TCriteriosRepostajesEqui& c) {
  F t(F::TUnion::Where);
  if (c.SoloUno) t.Clave(Q("Codigo = "), c.Equipo);
  t.Clave(Q("Empresa = "), c.Empresa);
  if (c.Estado >= 0) t.Texto(Q("Estado_Equi = "), QString::number(c.Estado));
  t.Clave(Q("Tipo_Equi = "), c.Tipo)
      .Clave(Q("Marca_Equi = "), c.Marca)
      .Clave(Q("Modelo_Equi = "), c.Modelo)
      .Clave(Q("Localizacion = "), c.Localizacion)
      .Desde(Q("Fecha_Alta"), c.AltaDesde)
      .Hasta(Q("Fecha_Alta"), c.AltaHasta);
  return t.Resultado();
}

QString WhereRepostajes(int equipo, const TCriteriosRepostajesEqui& c) {
  F t(F::TUnion::Where);
  t.Condicion(QStringLiteral("Cod_Equipo = %1").arg(equipo));
  if (c.Deposito > 0) t.Condicion(TresLineas(Q("Deposito"), Q("="), QString::number(c.Deposito)));
  if (c.Surtidor > 0) t.Condicion(TresLineas(Q("Surtidor"), Q("="), QString::number(c.Surtidor)));
  if (c.Desde.isValid()) t.Condicion(TresLineas(Q("Fecha"), Q(">="), FechaEntreComillas(c.Desde)));
  if (c.Hasta.isValid()) t.Condicion(TresLineas(Q("Fecha"), Q("<="), FechaEntreComillas(c.Hasta)));
  if (c.Combustible > 0) t.Condicion(TresLineas(Q("Combustible"), Q("="), QString::number(c.Combustible)));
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
  auto equipos = NuevaConsulta(principal, {Q("Select * Into Memory DbEquipos"), Q("from Equipos1 ") + WhereEquipos(criterios)});
  equipos->Open();
  engine::TEngineTable lista;
  lista.SetSessionName(local.Sesion);
  lista.SetDatabaseName(local.Base);
  lista.SetTableName("LisCombusEqui");
  lista.Open();
  int filas = 0;
  for (equipos->First(); !equipos->Eof(); equipos->Next()) {
    const auto& e = *equipos;
    auto repostajes = NuevaConsulta(principal, {Q("Select * Into Memory DbCombusEqui"),
                                                Q("from CombusEqui ") +
                                                    WhereRepostajes(static_cast<int>(e.FieldByName("Codigo").AsInteger()),
                                                                    criterios)});
    repostajes->Open();
    for (repostajes->First(); !repostajes->Eof(); repostajes->Next()) {
      const auto& r = *repostajes;
      for (int n = 1; n <= 3; ++n) {
        auto campo = [&](const char* nombre) -> engine::TField& {
          return r.FieldByName(std::string(nombre) + std::to_string(n));
        };
        if (campo("COMBUSTIBLE").AsInteger() <= 0) continue;
        auto texto = [&](const char* destino, const engine::TField& origen) {
          lista.FieldByName(destino).SetAsString(origen.AsString());
        };
        lista.Append();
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
        lista.Post();
        ++filas;
      }
    }
    progreso.Paso();
  }
  return filas;
}

}  // namespace app::lists

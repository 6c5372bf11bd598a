#include "app/equipfuel/pagina_combus_equi.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/equipfuel/edicion_combus_equi.h"
#include "app/fuel/campos_combus.h"
#include "app/lists/filtros_combustible.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace equipfuel {
namespace {

app::lists::TCriteriosCombus CriteriosLista(const calc::TFiltroCombus& f) {
  app::lists::TCriteriosCombus c;
  c.Combustible = f.combustible;
  c.Deposito = f.deposito;
  c.Surtidor = f.surtidor;
  c.FormaPago = f.forma_pago;
  c.RepostadoPor = f.repostado_por;
  c.Desde = f.desde;
  c.Hasta = f.hasta;
  return c;
}

}  // namespace

void TPaginaCombusEqui::Equipo(int equipo) {
  equipo_ = equipo;
  calc::PestanasPorOrden(equipo > 0 ? calc::CombustiblesEquipo(ctx_, equipo) : std::vector<calc::TCombusAsignado>{},
                         lineas_, paginas_);
}

void TPaginaCombusEqui::ActivarPagina(int pagina) {
  paginas_.activa = pagina >= 0 && pagina <= 2 && paginas_.visible[static_cast<std::size_t>(pagina)] ? pagina : -1;
}

bool TPaginaCombusEqui::HayFiltro() const {
  const calc::TFiltroCombus& c = criterios_;
  return c.combustible > 0 || c.deposito > 0 || c.surtidor > 0 || c.forma_pago > 0 || c.repostado_por > 0 ||
         c.desde.isValid() || c.hasta.isValid();
}

std::vector<TFilaCombusEqui> TPaginaCombusEqui::Filas() const {
  std::vector<TFilaCombusEqui> filas;
  const int n = Linea();
  if (n == 0 || equipo_ <= 0) return filas;
  // Codes and dates only: the condition carries no typed text.
  const QString condicion = app::lists::FiltroCombusEqui(equipo_, n, CriteriosLista(criterios_));
  const std::string d = std::to_string(n);
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory BdCombusEqui From CombusEqui", "Where " + condicion.toStdString(),
                     "Order By Fecha" + d + ", Codigo"});
  q.Abrir();
  for (q.q().First(); !q.q().Eof(); q.q().Next()) {
    const auto c = [&](const char* base) -> engine::TField& { return q.Campo(base + d); };
    TFilaCombusEqui f;
    f.codigo = calc::Entero(q.Campo("CODIGO"));
    f.fecha = calc::Fecha(c("FECHA"));
    f.horas_ant = fuel::LeerNum(c("HORAS_ANT"));
    f.horas_act = fuel::LeerNum(c("HORAS_ACT"));
    f.horas_trabajo = fuel::LeerNum(c("HORAS_TRABAJO"));
    f.cantidad = fuel::LeerNum(c("CANTIDAD"));
    f.precio = fuel::LeerNum(c("PRECIO"));
    f.importe = fuel::LeerNum(c("IMPORTE"));
    f.tipo_descuento = fuel::LeerNum(c("TIPO_DESCUENTO_"));
    f.descuento = fuel::LeerNum(c("DESCUENTO_"));
    f.total = fuel::LeerNum(c("TOTAL_"));
    f.consumo = fuel::LeerNum(c("CONSUMO_MEDIO"));
    f.propio = calc::Texto(c("S_COMBUS_PROPIO"));
    f.deposito = calc::Texto(c("S_DEPOSITO"));
    f.surtidor = calc::Texto(c("S_SURTIDOR"));
    f.forma_pago = calc::Texto(c("S_FORMAPAGO"));
    f.repos_por = calc::Texto(c("S_REPOS_POR"));
    filas.push_back(f);
  }
  return filas;
}

calc::ConsumptionFigures TPaginaCombusEqui::Totales() const {
  const std::int64_t filas = static_cast<std::int64_t>(Filas().size());
  return calc::CalcularConsumoMedioEqui(ctx_, paginas_.activa, filas, "ConsuMedioEqui", "CombusEqui", "Cod_Equipo",
                                        equipo_, criterios_);
}

QString TPaginaCombusEqui::LineaInfo() const {
  const auto e = LeerEquipoCombus(ctx_, equipo_);
  if (!e) return {};
  return QStringLiteral(" Matrícula: ") + e->matricula + QStringLiteral(",  Código: ") + e->cod_equipo +
         QStringLiteral(",  Horas: ") + common::FormatearNumero(e->horas, 2);
}

QString TPaginaCombusEqui::TextoSinCombustibles(const QString& marca, const QString& modelo, const QString& matricula) {
  return QStringLiteral("Debe definir el/los combustible/s que usa el Equipo ") + marca + " " + modelo + " " +
         matricula + " " + QStringLiteral("para que la aplicación funcione correctamente.");
}

bool TPaginaCombusEqui::PuedeAnadir() const {
  const auto e = LeerEquipoCombus(ctx_, equipo_);
  if (!e) return false;
  if (!calc::CombustiblesEquipo(ctx_, equipo_).empty()) return true;
  common::MostrarMensaje("Atención", TextoSinCombustibles(e->s_marca, e->s_modelo, e->matricula),
                         common::TipoMensaje::Atencion);
  return false;
}

}  // namespace equipfuel

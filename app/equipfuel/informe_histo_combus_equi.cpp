/*
 * Stages the archived refuellings in the local table LisHistoCombusEqui and builds the history
 * report of the marked kind from it. GenerarInformeHistoCombusEqui drives the work:
 * LlenarListaHistoCombusEqui reads the archived machines, queries the refuellings of each one, and
 * CopiarLineasHisto splits every refuelling into one row per used fuel line. Staging and report
 * share only that table, so the rows must be staged before the report is built and deleted after
 * it. The count of staged rows decides between the report and the "no data" message.
 */
#include "app/equipfuel/informe_histo_combus_equi.h"

#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/equipfuel/historico_combus_equi.h"
#include "app/kit/progreso.h"
#include "common/mensajes.h"

namespace equipfuel {

namespace {

// The archived machine's fields every staged row carries.
struct TEquipoListaHisto {
  // Key that ties the machine to its refuellings. The staged COD_EQUI column does not hold it:
  // that column gets the text in `codigo`.
  int cod_equi = 0;
  QString empresa, codigo, marca, modelo, matricula, tipo;
};

// The fields are read by position straight into the struct, so the Select list and the members of
// TEquipoListaHisto must keep the same order. A machine code of 0 or less leaves out the Where and
// reads every archived machine.
std::vector<TEquipoListaHisto> EquiposListaHisto(const calc::CalcContext& ctx, int equipo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Cod_Equi, S_Empresa, Cod_Equipo, S_Marca_Equi, S_Modelo_Equi, Matri_Equi, S_Tipo_Equi "
                     "Into Memory DbEquiListaHisto from HistoEquipos"});
  if (equipo > 0) {
    q.Linea("Where Cod_Equi = :e");
    q.Param("e").SetAsInteger(equipo);
  }
  q.Linea("Order By Matri_Equi, Cod_Equi");
  std::vector<TEquipoListaHisto> v;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
    v.push_back({calc::Entero(r.Fields(0)), calc::Texto(r.Fields(1)), calc::Texto(r.Fields(2)),
                 calc::Texto(r.Fields(3)), calc::Texto(r.Fields(4)), calc::Texto(r.Fields(5)),
                 calc::Texto(r.Fields(6))});
  return v;
}

// The line column a marked kind asks one of the lines to have.
const char* ColumnaExigidaHisto(int tipo) {
  // Indexed by the report kind, so the order must follow TTipoInformeCombusEqui and the `exigido`
  // array of LlenarListaHistoCombusEqui. The names lack the line number, which the caller appends.
  static const char* const columnas[] = {"Combustible", "Deposito", "Surtidor", "Repostado_Por", "Forma_Pago"};
  return tipo >= 0 && tipo <= 4 ? columnas[tipo] : nullptr;
}

void CopiarLineasHisto(engine::TEngineQuery& q, const TEquipoListaHisto& e, calc::TTabla& lista, int& filas) {
  for (int n = 1; n <= 3; ++n) {
    const std::string s = std::to_string(n);
    const auto c = [&](const char* base) -> engine::TField& { return q.FieldByName(base + s); };
    if (calc::Entero(c("COMBUSTIBLE")) < 1) continue;
    lista->Append();
    const auto texto = [&](const char* campo, const QString& valor) {
      lista.Campo(campo).SetAsString(calc::Ansi(valor));
    };
    texto("EMPRESA", e.empresa);
    texto("COD_EQUI", e.codigo);
    texto("MARCA_EQUI", e.marca);
    texto("MODELO_EQUI", e.modelo);
    texto("MATRI_EQUI", e.matricula);
    texto("S_EQUIPO", e.tipo);
    lista.Campo("FECHA").Assign(c("FECHA"));
    const double cantidad = calc::Numero(c("CANTIDAD"));
    lista.Campo("CANTIDAD").SetAsFloat(cantidad);
    lista.Campo("PRECIO").SetAsFloat(calc::Numero(c("PRECIO")));
    lista.Campo("IMPORTE").SetAsFloat(calc::Numero(c("IMPORTE")));
    // The list shows the fuel's text, taken from S_COMBUSTIBLE; the code in COMBUSTIBLE only tells
    // whether the line is used.
    lista.Campo("COMBUSTIBLE").Assign(c("S_COMBUSTIBLE"));
    const double h_ant = calc::Numero(c("HORAS_ANT")), h_act = calc::Numero(c("HORAS_ACT"));
    lista.Campo("H_ANTERIOR").SetAsFloat(h_ant);
    lista.Campo("H_ACTUAL").SetAsFloat(h_act);
    // Hours and consumption only when the reading went up.
    if (h_act > h_ant) {
      // The condition also keeps the divisor above zero. Readings of 100 and 110 with 40 litres
      // give 10 hours and 4 litres per hour.
      lista.Campo("HORAS_TRABAJO").SetAsFloat(h_act - h_ant);
      lista.Campo("CONSU_MEDIO_H").SetAsFloat(cantidad / (h_act - h_ant));
    }
    lista.Campo("REPOS_POR").Assign(c("S_REPOS_POR"));
    lista.Campo("FORMAPAGO").Assign(c("S_FORMAPAGO"));
    lista.Campo("DEPOSITO").Assign(c("S_DEPOSITO"));
    lista.Campo("C_PROPIO").Assign(c("S_COMBUS_PROPIO"));
    lista.Campo("SURTIDOR").Assign(c("S_SURTIDOR"));
    lista->Post();
    ++filas;
  }
}

}  // namespace

int LlenarListaHistoCombusEqui(const calc::CalcContext& ctx, const TCriteriosInformeCombusEqui& c,
                               kit::IProgreso* progreso) {
  calc::TConsulta(ctx, calc::TBase::Local, {"Delete from LisHistoCombusEqui"}).Ejecutar();
  const std::vector<TEquipoListaHisto> equipos = EquiposListaHisto(ctx, c.equipo);
  // The marked kind's own column, when its criterion is not set.
  const int exigido[] = {c.criterios.Combustible, c.criterios.Deposito, c.criterios.Surtidor,
                         c.criterios.RepostadoPor, c.criterios.FormaPago};
  const char* columna = ColumnaExigidaHisto(c.tipo);
  std::string exige;
  // The null test comes first because it also proves that the kind is a valid index of `exigido`.
  // Kind 1 without a tank criterion gives "(Deposito1 > 0 or Deposito2 > 0 or Deposito3 > 0)".
  if (columna != nullptr && exigido[c.tipo] <= 0) {
    const std::string col = columna;
    exige = "(" + col + "1 > 0 or " + col + "2 > 0 or " + col + "3 > 0)";
  }
  calc::TTabla lista(ctx, calc::TBase::Local, "LisHistoCombusEqui");
  int filas = 0;
  // "Generando Informe", one step per archived machine.
  kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Informe);
  for (const TEquipoListaHisto& e : equipos) {
    std::string condicion = CondicionCombusEqui(e.cod_equi, c.criterios);
    // The machine's condition brings its own " Where ", so the extra test joins with " and "; only
    // an empty condition needs the keyword added here.
    if (!exige.empty()) condicion += (condicion.empty() ? " Where " : " and ") + exige;
    calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbCombusListaHisto from HistoCombusEqui"});
    q.Linea(condicion);
    q.Linea("Order By Codigo");
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) CopiarLineasHisto(r, e, lista, filas);
    fase.Avanzar();
  }
  return filas;
}

std::optional<platform::report::PreparedReport> GenerarInformeHistoCombusEqui(const calc::CalcContext& ctx,
                                                                              const TCriteriosInformeCombusEqui& c,
                                                                              kit::IProgreso* progreso) {
  std::optional<platform::report::PreparedReport> r;
  if (LlenarListaHistoCombusEqui(ctx, c, progreso) < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Atencion);
  } else if (c.tipo >= 0 && c.tipo <= 4) {
    // The range test above makes the cast valid. A kind outside 0..4 leaves `r` empty without a
    // message, yet the staged rows are still deleted below.
    r = InformeGruposCombusEqui(ctx, static_cast<TTipoInformeCombusEqui>(c.tipo), true);
  }
  // The report table is left empty once printed.
  calc::TConsulta(ctx, calc::TBase::Local, {"Delete from LisHistoCombusEqui"}).Ejecutar();
  return r;
}

}  // namespace equipfuel

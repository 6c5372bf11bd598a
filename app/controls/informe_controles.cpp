/*
 * Stages control rows in a local table, adds up their amounts and prints them grouped by vehicle
 * and, when asked, by company. The two filling functions differ in the source table and in how
 * they choose vehicles, and both hand the copying to one shared routine that also adds vehicle
 * names and notes. The report then goes through the staged rows twice, first for the totals and
 * then for the print, so a filling must come before it and the rows must not change in between.
 * Nothing is emptied after printing; each filling empties the tables when it starts.
 */
#include "app/controls/informe_controles.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/controls/historico_controles.h"
#include "app/controls/notas_informe.h"
#include "app/kit/filas_por_vehiculo.h"
#include "app/kit/informe_estandar.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

// Rows and notes go together, so that a new listing never prints beside notes from an earlier one.
void Vaciar(const calc::CalcContext& ctx) {
  TConsulta(ctx, TBase::Local, {"Delete from ListaHistoControles"}).Ejecutar();
  VaciarNotasAux(ctx);
}

// The make, model and type names of the vehicles (Matriculas) the staged
// rows name, read once: of the one vehicle when `vehiculo` is above 0.
struct TNombresVehiculo {
  QString marca, modelo, tipo;
};
// With vehiculo at 0 the whole of Matriculas is read in a single query, in place of one query per
// staged row. try_emplace keeps the first entry should a code come twice.
std::unordered_map<int, TNombresVehiculo> NombresVehiculos(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta v(ctx, TBase::Principal,
              {"Select Codigo, S_Marca, S_Modelo, S_TipoVehi Into Memory BdMatri from Matriculas" +
               (vehiculo > 0 ? " Where Codigo = " + std::to_string(vehiculo) : std::string())});
  std::unordered_map<int, TNombresVehiculo> nombres;
  for (engine::TEngineQuery& r = v.Abrir(); !r.Eof(); r.Next()) {
    nombres.try_emplace(
        calc::Entero(r.FieldByName("CODIGO")),
        TNombresVehiculo{calc::Texto(r.FieldByName("S_MARCA")), calc::Texto(r.FieldByName("S_MODELO")),
                         calc::Texto(r.FieldByName("S_TIPOVEHI"))});
  }
  return nombres;
}

// The notes of the controls (or of the history's), read once, the first
// time a staged row has notes (of the one vehicle when `vehiculo` is
// above 0), and copied to AuxNotasControles per row that has them, each
// vehicle and type's in the order of their expiry.
class TNotasControles {
 public:
  // Only keeps the settings; no query is run until the first row with notes asks for them, so a
  // listing without notes never reads the notes table.
  TNotasControles(const calc::CalcContext& ctx, bool historico, int vehiculo)
      : ctx_(ctx), historico_(historico), vehiculo_(vehiculo), q_(ctx, TBase::Principal) {}
  void Copiar(int vehiculo, int tipo) {
    if (!leidas_) Leer();
    const auto suyas = filas_.find({vehiculo, tipo});
    // A row can be flagged as having notes while none are found for its vehicle and type; nothing
    // is copied then.
    if (suyas == filas_.end()) return;
    if (!aux_) aux_.emplace(ctx_, TBase::Local, "AuxNotasControles");
    for (const std::int64_t fila : suyas->second) {
      // Goes back to the record that Leer noted. This relies on q_ staying open with the same
      // result, since the map holds record numbers and not the notes themselves.
      q_.q().SetRecNo(fila);
      (*aux_)->Append();
      // Copies the fields the two tables share by name, apart from CODIGO.
      calc::CopiarCamposIguales(q_.q(), aux_->t(), {"CODIGO"});
      (*aux_)->Post();
    }
  }

 private:
  void Leer() {
    // Raised before the reading, so the query lines below are added to q_ only once.
    leidas_ = true;
    q_.Linea(std::string("Select * Into Memory DbNotas from ") +
             (historico_ ? "HistoNotasControles" : "NotasControles"));
    if (vehiculo_ > 0) q_.Linea("Where Matricula = " + std::to_string(vehiculo_));
    // The expiry order is kept by push_back, so each list in the map is already sorted; Codigo
    // settles equal dates.
    q_.Linea("Order By Fecha_Caduca, Codigo");
    for (engine::TEngineQuery& r = q_.Abrir(); !r.Eof(); r.Next()) {
      filas_[{calc::Entero(r.FieldByName("MATRICULA")), calc::Entero(r.FieldByName("CONTROL"))}].push_back(
          r.RecNo());
    }
  }
  const calc::CalcContext& ctx_;
  bool historico_;
  int vehiculo_;
  bool leidas_ = false;
  TConsulta q_;
  // From vehicle and control type to the record numbers of their notes in q_.
  std::map<std::pair<int, int>, std::vector<std::int64_t>> filas_;
  // Opened on the first note to be copied and then kept for the following ones.
  std::optional<TTabla> aux_;
};

// Stages the rows of `tabla` under `condicion` of the chosen vehicles,
// vehicle by vehicle (each vehicle's in the table's order), or with no
// vehicles given every row in the table's order, with the vehicle's make,
// model and type names, and the notes of those that have them; all in one
// transaction of the workstation's database.
int Copiar(const calc::CalcContext& ctx, kit::TFilasPorVehiculo* vehiculos, const std::string& tabla,
           const std::function<std::string(int)>& condicion, bool historico) {
  // A null list and an empty one mean different things: null asks for every row, while an empty
  // list means that no vehicle was chosen and nothing is to be staged.
  if (vehiculos && vehiculos->Vacio()) return 0;
  // Above 0 it narrows the queries for rows, names and notes to a single vehicle; at 0 they read
  // without that limit.
  const int uno = vehiculos ? vehiculos->Unico() : 0;
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory BdDatControl from " + tabla + condicion(uno)});
  engine::TEngineQuery& filas = q.Abrir();
  // First pass: each row is noted under its vehicle, so that the second pass can return to the
  // rows vehicle by vehicle without a query for each. With no list given, the loop ends at once.
  for (; vehiculos && !filas.Eof(); filas.Next()) {
    vehiculos->Anotar(calc::Entero(filas.FieldByName("MATRICULA")), filas);
  }
  // Left unset until the first row is staged, so an empty result costs no reading of names.
  std::optional<std::unordered_map<int, TNombresVehiculo>> nombres;
  TNotasControles notas(ctx, historico, uno);
  TTabla lista(ctx, TBase::Local, "ListaHistoControles");
  // Opened before the first Append and confirmed after the last Post. An exception on the way
  // leaves it unconfirmed. The emptying done by the callers comes earlier and is not part of it.
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  int n = 0;
  // Stages the row on which the filas cursor stands; both ways of walking the rows below must
  // place the cursor before calling it.
  const auto copiar = [&] {
    const int vehiculo = calc::Entero(filas.FieldByName("MATRICULA"));
    if (calc::Texto(filas.FieldByName("HAY_NOTAS")) == "SI") {
      notas.Copiar(vehiculo, calc::Entero(filas.FieldByName("TIPO_CONTROL")));
    }
    if (!nombres) nombres = NombresVehiculos(ctx, uno);
    lista->Append();
    calc::CopiarCamposIguales(filas, lista.t(), {"CODIGO"});
    const auto v = nombres->find(vehiculo);
    // A vehicle that is not in Matriculas is staged all the same, with these fields as the copy
    // left them.
    if (v != nombres->end()) {
      const auto texto = [&](const char* campo, const QString& valor) {
        engine::TField& f = lista.Campo(campo);
        // Cut to the field's length: with a size of 20, a name of 25 characters keeps its first
        // 20. A size of 0 sets no limit, and the whole text is written.
        f.SetAsString(calc::Ansi(f.Size() > 0 ? valor.left(static_cast<int>(f.Size())) : valor));
      };
      texto("MARCA", v->second.marca);
      texto("MODELO", v->second.modelo);
      texto("TIPO_VEHI", v->second.tipo);
    }
    lista->Post();
    ++n;
  };
  if (vehiculos) {
    vehiculos->Recorrer(filas, copiar);
  } else {
    for (filas.First(); !filas.Eof(); filas.Next()) copiar();
  }
  unidad.Confirmar();
  return n;
}

// One text of seven figures for the total lines, in the order the detail prints the amounts. Used
// for vehicle, company and report totals alike, so they read the same way.
QString Fila(const TSumasControles& s) {
  return common::FormatearImporte(s.Importe) + "  " + common::FormatearImporte(s.Emisiones) + "  " +
         common::FormatearImporte(s.Base) + "  " + common::FormatearImporte(s.Impuestos) + "  " +
         common::FormatearImporte(s.Trafico) + "  " + common::FormatearImporte(s.Consorcio) + "  " +
         common::FormatearImporte(s.Total);
}

}  // namespace

// Adds to what s already holds, so a new total must start from the zeros of its type. The amounts
// are read by field name, which lets any data set with these seven fields be summed.
void SumarControl(TSumasControles& s, const engine::TDataSet& f) {
  s.Importe += calc::Numero(f.FieldByName("IMPORTE"));
  s.Emisiones += calc::Numero(f.FieldByName("CONTROL_EMISIONES"));
  s.Base += calc::Numero(f.FieldByName("BASE_IMPONIBLE"));
  s.Impuestos += calc::Numero(f.FieldByName("IMPUESTOS"));
  s.Trafico += calc::Numero(f.FieldByName("TASA_TRAFICO"));
  s.Consorcio += calc::Numero(f.FieldByName("CONSORCIO"));
  s.Total += calc::Numero(f.FieldByName("TOTAL"));
}

int LlenarListaControles(const calc::CalcContext& ctx, const TCriteriosListaControles& c, int vehiculo,
                         const app::shell::TFiltroVehiculos& filtro) {
  // Emptied before the criteria are looked at, so a call that stages nothing does not leave an
  // earlier listing ready to print.
  Vaciar(ctx);
  int n = 0;
  // Skipped when no choice was made (VehiSele below 0) or when one vehicle was asked for and none
  // is given. VehiSele 1 with vehiculo 0 goes on, as it does not need a vehicle. Skipped calls end
  // in the same message as an empty result.
  if (c.VehiSele >= 0 && !(c.VehiSele == 0 && vehiculo <= 0)) {
    // The vehicle filter takes part in both choices; the vehicle's code is added only for VehiSele
    // 0.
    TConsulta vehiculos(ctx, TBase::Principal,
                        {"Select Codigo Into Memory BdMatri from Matriculas " +
                         calc::CondicionVehiculos(filtro, c.VehiSele == 0 ? vehiculo : 0)});
    std::vector<int> codigos;
    for (engine::TEngineQuery& v = vehiculos.Abrir(); !v.Eof(); v.Next()) {
      codigos.push_back(calc::Entero(v.FieldByName("CODIGO")));
    }
    kit::TFilasPorVehiculo elegidos(codigos);
    n = Copiar(
        ctx, &elegidos, "DatosControles",
        [&c](int uno) {
          std::string condicion = CondicionHistoControles(uno, c.Tipo, c.Desde, c.Hasta);
          // Any Listado other than 0 or 1 gives null and so adds no condition. With no other
          // criteria, Listado 1 yields " Where Caducado = True"; otherwise it is joined with " and
          // ".
          const char* caducado = c.Listado == 0   ? "Caducado = False"
                                 : c.Listado == 1 ? "Caducado = True"
                                                  : nullptr;
          if (caducado) condicion += (condicion.empty() ? " Where " : " and ") + std::string(caducado);
          return condicion;
        },
        false);
  }
  if (n == 0) common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
  return n;
}

int LlenarListaHistoControles(const calc::CalcContext& ctx, int vehiculo, int tipo, const QDate& desde,
                              const QDate& hasta, int empresa) {
  Vaciar(ctx);
  int n = 0;
  // One condition serves both branches; Copiar calls it with the single vehicle's code, or 0 when
  // there is none.
  const auto condicion = [&](int uno) { return CondicionHistoControles(uno, tipo, desde, hasta); };
  // A vehicle takes precedence over a company: vehicle 5 with company 3 lists vehicle 5 alone,
  // without checking its company.
  if (vehiculo <= 0 && empresa <= 0) {
    // Every archived vehicle's rows as they come.
    n = Copiar(ctx, nullptr, "HistoControles", condicion, true);
  } else {
    // The archived vehicle given, else those of the company.
    std::vector<int> vehiculos{vehiculo};
    // The list starts with the given code; when that is not a real one it is dropped and replaced
    // by the company's vehicles. A company without any leaves the list empty, and Copiar then
    // returns 0.
    if (vehiculo <= 0) {
      vehiculos.clear();
      TConsulta v(ctx, TBase::Principal,
                  {"Select Cod_Matri Into Memory BdMatri from HistoMatriculas", "Where Empresa = :e"});
      v.Param("e").SetAsInteger(empresa);
      for (engine::TEngineQuery& r = v.Abrir(); !r.Eof(); r.Next()) {
        vehiculos.push_back(calc::Entero(r.FieldByName("COD_MATRI")));
      }
    }
    kit::TFilasPorVehiculo elegidos(vehiculos);
    n = Copiar(ctx, &elegidos, "HistoControles", condicion, true);
  }
  if (n == 0) common::MostrarMensaje("Atención", "No hay datos para imprimir", common::TipoMensaje::Atencion);
  return n;
}

// Totals are kept under the printed texts, company name and plate, because the report's footers
// look them up by those same texts. Rows sharing a plate share a total: 50 and 30 make 80 for the
// vehicle, and both also count for the company and the report.
TTotalesControles TotalesListaControles(const calc::CalcContext& ctx) {
  TTotalesControles t;
  TTabla lista(ctx, TBase::Local, "ListaHistoControles");
  for (lista->First(); !lista->Eof(); lista->Next()) {
    SumarControl(t.Empresas[calc::Texto(lista.Campo("S_EMPRE_MATRI"))], lista.t());
    SumarControl(t.Vehiculos[calc::Texto(lista.Campo("S_MATRICULA"))], lista.t());
    SumarControl(t.Informe, lista.t());
  }
  return t;
}

platform::report::PreparedReport InformeControles(const calc::CalcContext& ctx, bool historico, int empresaHistorico) {
  using platform::report::RowView;
  // Worked out before the report opens its own view of the table. The footers below capture the
  // totals by value, so each holds its own copy.
  const TTotalesControles totales = TotalesListaControles(ctx);
  const bool empresas = historico ? empresaHistorico > 0 : ctx.Config().Empre_Activa;
  TNotasInforme notas(ctx);
  TTabla lista(ctx, TBase::Local, "ListaHistoControles");
  // The index must agree with the groups added below: by company first when that group is present,
  // otherwise by plate.
  lista->SetIndexName(empresas ? "Empre_Control" : "Matri_Control");
  platform::binding::TDataSetRows filas(lista.t());
  const QString titulo = historico ? QStringLiteral("CONTROLES (Histórico)") : QStringLiteral("CONTROLES");
  platform::report::Report r;
  kit::PrepararInforme(r, ctx, titulo, &filas);
  if (empresas) {
    platform::report::Group& empresa = r.AddGroupByField("S_EMPRE_MATRI");
    empresa.new_page_after_footer = true;  // each company on its own pages
    // The controls name the company alone; the history's print says "Empresa:".
    empresa.header.AddExpression({0, 0, 190, 6}, [historico](const RowView& v) {
      return (historico ? QStringLiteral("Empresa: ") : QString()) + v.Text("S_EMPRE_MATRI");
    }).Bold();
    empresa.footer.AddExpression({0, 0, 190, 6}, [totales](const RowView& v) {
      // at() throws when the text has no total. It finds one because the keys were taken from the
      // same staged rows; the two fields must go on being read the same way.
      return "Totales Empresa: " + Fila(totales.Empresas.at(v.Text("S_EMPRE_MATRI")));
    }).Bold();
  }
  platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
  vehiculo.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Código: " + v.Text("COD_UNIDAD") + "  Tipo " + v.Text("TIPO_VEHI") + "  Matrícula: " +
           v.Text("S_MATRICULA") + "  Marca: " + v.Text("MARCA") + "  Modelo: " + v.Text("MODELO");
  }).Bold();
  vehiculo.footer.AddExpression({0, 0, 190, 6}, [totales](const RowView& v) {
    return "Totales Vehículo: " + Fila(totales.Vehiculos.at(v.Text("S_MATRICULA")));
  }).Bold();
  // The page foot names the report in its own words.
  for (platform::report::Element& e : r.PageFooter().Elements()) {
    // Turns the title field of the page footer into a fixed label. This has to follow
    // PrepararInforme, which sets up the standard page, and it leaves the title itself unchanged.
    if (e.kind == platform::report::ElementKind::SystemData && e.system == platform::report::SystemField::ReportTitle) {
      e.kind = platform::report::ElementKind::Label;
      e.text = historico ? QStringLiteral("Controles (Histórico)") : QStringLiteral("Controles");
    }
  }
  // Three lines of 6, at 0, 6 and 12.
  r.Detail().height = 18;
  r.Detail().AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Control: " + v.Text("S_TIPO_CONTROL") + "  Empresa: " + v.Text("S_EMPRE_SERV") + "  Póliza Nº: " +
           v.Text("POLIZA_SEG") + "  Renovación: " + common::TextoFecha(v.Value("RENOVACION").toDate()) +
           "  Caducidad: " + common::TextoFecha(v.Value("CADUCIDAD").toDate()) + "  Días: " + v.Text("DIAS_FALTAN");
  });
  // The control's seven amounts, each after its caption.
  const auto importes = [](std::vector<std::pair<const char*, const char*>> cifras) {
    // The list is captured by value because the returned function runs later, when the report is
    // prepared, and the argument is gone by then.
    return [cifras](const RowView& v) {
      QStringList partes;
      for (const auto& [titulo, campo] : cifras) {
        partes << QString::fromUtf8(titulo) + " " + common::FormatearImporte(v.Value(campo).toDouble());
      }
      return partes.join(QStringLiteral("  "));
    };
  };
  r.Detail().AddExpression({0, 6, 190, 6}, importes({{"Importe:", "IMPORTE"},
                                                     {"Emisiones:", "CONTROL_EMISIONES"},
                                                     {"Base Imponible:", "BASE_IMPONIBLE"},
                                                     {"Impuestos:", "IMPUESTOS"}}));
  r.Detail().AddExpression({0, 12, 190, 6},
                           importes({{"Trafico:", "TASA_TRAFICO"}, {"Consorcio:", "CONSORCIO"}, {"Total:", "TOTAL"}}));
  platform::report::Band& obs = r.Detail().Child();
  obs.AddDataText({10, 0, 180, 6}, "OBSERVACIONES").word_wrap = true;
  // Without this the band would take up a blank line under each control that has no remarks.
  obs.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("OBSERVACIONES").isEmpty(); };
  // Added after the remarks band, and before Prepare(), which builds the pages.
  notas.Anadir(r);
  r.Summary().AddExpression({0, 0, 190, 6}, [totales](const RowView&) { return "Importe Total: " + Fila(totales.Informe); })
      .Bold();
  return r.Prepare();
}

}  // namespace controles

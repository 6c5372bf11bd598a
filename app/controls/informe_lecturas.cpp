/*
 * Fills a local table with kilometre or hours readings and prints it, and holds the dialog rules
 * that choose the kind and the dates. LlenarListaLecturas takes the criteria, walks the matching
 * vehicles and writes a row per reading; InformeLecturas and RecorridosListaKm then read that
 * table back, so staging must come first. Trailer rows are not staged: they are fetched again
 * through the COD_KM kept in each kilometre row. The same horas and historico values must
 * therefore be used for staging and printing, as they pick the local table and the trailer table.
 */
#include "app/controls/informe_lecturas.h"

#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/controls/historico_lecturas.h"
#include "app/kit/informe_estandar.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"
#include "platform/report/standard_page.h"

namespace controles {

// The conditional yields a reference, so memoria_ works directly on the caller's object, or on
// propia_ when null is passed. A caller's object must outlive the dialog rules, because every
// change of range is written through to it.
TReglasListaLecturas::TReglasListaLecturas(const calc::CalcContext& ctx, TMemoriaListaLecturas* memoria)
    : kit::TCriteriosDialogoHisto(ctx), memoria_(memoria != nullptr ? *memoria : propia_) {}

// Back to no kind chosen, so that Recordar does nothing until ElegirListado runs and the kept
// ranges cannot be overwritten by the boxes of a new opening.
void TReglasListaLecturas::Mostrar() {
  kit::TCriteriosDialogoHisto::Mostrar();
  listado_ = -1;
}

// Other values are ignored because listado indexes the two-element arrays of the kept ranges.
// Changing from one kind to the other replaces the boxes with the new kind's range, so edits to
// the old one last only if Recordar was called after them.
void TReglasListaLecturas::ElegirListado(int listado) {
  if (listado < 0 || listado > 1) return;
  // Must be worked out before listado_ changes, since it asks whether no kind was chosen until
  // now. One valid date is enough: with only Desde typed, choosing 1 stores that Desde and an
  // empty Hasta over whatever range the hours had kept.
  const bool tecleadas = listado_ < 0 && (c_.Desde.isValid() || c_.Hasta.isValid());
  listado_ = listado;
  if (tecleadas) {
    Recordar();
    return;
  }
  c_.Desde = memoria_.Desde[listado];
  c_.Hasta = memoria_.Hasta[listado];
}

// Without a chosen kind listado_ is -1, which is no valid index, so nothing is stored.
void TReglasListaLecturas::Recordar() {
  if (listado_ < 0) return;
  memoria_.Desde[listado_] = c_.Desde;
  memoria_.Hasta[listado_] = c_.Hasta;
}

// Listado can still be -1 here; LlenarListaLecturas is what refuses it, with a message.
TCriteriosListaLecturas TReglasListaLecturas::CriteriosLista() const {
  TCriteriosListaLecturas c;
  c.VehiSele = c_.Seleccion;
  c.Listado = listado_;
  c.Desde = c_.Desde;
  c.Hasta = c_.Hasta;
  return c;
}

// The boxes are emptied first and Recordar then copies them, which is how the kept range of the
// current kind becomes empty too. The other kind's range is untouched.
void TReglasListaLecturas::InformeImpreso() {
  c_.Desde = {};
  c_.Hasta = {};
  Recordar();
}

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

const char* TablaRemolques(bool historico) { return historico ? "HistoKmRemolques" : "KmRemolques"; }

// The trailer rows of a reading (by the reading's code in COD_KM), as the
// report prints them.
struct TFilaRemolqueInforme {
  // The date is already text for printing, while the distances stay numbers so that SumaRemolques
  // can add them; they are formatted only when the row is printed.
  QString Matricula, Fecha, Notas;
  double Inicio = 0, Fin = 0, Recorrido = 0;
};

// Runs one query per reading. A code of zero or less gives an empty list without touching the
// database, and Codigo settles the order of rows with the same date.
std::vector<TFilaRemolqueInforme> RemolquesDe(const calc::CalcContext& ctx, int lectura, bool historico) {
  std::vector<TFilaRemolqueInforme> filas;
  if (lectura <= 0) return filas;
  TConsulta q(ctx, TBase::Principal,
              {std::string("Select * Into Memory DbRemol from ") + TablaRemolques(historico), "Where Cod_Km = :c",
               "Order By Fecha, Codigo"});
  q.Param("c").SetAsInteger(lectura);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    filas.push_back({calc::Texto(r.FieldByName("S_MATRICULA")), common::TextoFecha(calc::Fecha(r.FieldByName("FECHA"))),
                     calc::Texto(r.FieldByName("NOTAS")), calc::Numero(r.FieldByName("KM_INICIO")),
                     calc::Numero(r.FieldByName("KM_FIN")), calc::Numero(r.FieldByName("RECORRIDO"))});
  }
  return filas;
}

double SumaRemolques(const std::vector<TFilaRemolqueInforme>& filas) {
  double total = 0;
  for (const TFilaRemolqueInforme& f : filas) total += f.Recorrido;
  return total;
}

// The vehicles a readings report walks: the selected one (its code in
// `campo_codigo`) first, then the vehicle filter, then the kind's counter.
std::string CondicionVehiculosLecturas(const app::shell::TFiltroVehiculos& filtro, int vehiculo, bool historico,
                                       bool horas) {
  // A live vehicle is selected by calc::CondicionVehiculos itself; for an archived one 0 is passed
  // and the restriction is added below on Cod_Matri.
  std::string condicion = calc::CondicionVehiculos(filtro, historico ? 0 : vehiculo);
  if (historico && vehiculo > 0) {
    const std::string propio = "Cod_Matri = " + std::to_string(vehiculo);
    // substr(7) drops the leading " Where " (seven characters) so the two conditions can be
    // joined. For vehicle 12 and a filter " Where X = 3" the result is " Where Cod_Matri = 12 and
    // X = 3", to which the counter test is then added with " and ".
    condicion = condicion.empty() ? " Where " + propio : " Where " + propio + " and " + condicion.substr(7);
  }
  condicion += (condicion.empty() ? " Where " : " and ") + std::string(horas ? "Total_Horas > 0" : "Kilometros > 0");
  return condicion;
}

}  // namespace

// Replaces the contents of the kind's local table and counts the rows over all the vehicles
// walked. Without a kind it returns before the delete, so an earlier staging survives; in the
// other cases the table is emptied first, even if nothing is then found.
int LlenarListaLecturas(const calc::CalcContext& ctx, const TCriteriosListaLecturas& c, int vehiculo,
                        const app::shell::TFiltroVehiculos& filtro, bool historico) {
  if (c.Listado < 0) {
    common::MostrarMensaje("Atención", "Debe seleccionar Kilómetros u Horas", common::TipoMensaje::Error);
    return 0;
  }
  const bool horas = c.Listado == 1;
  const char* lista_nombre = horas ? "ListaHorasTrab" : "ListaKilometros";
  TConsulta(ctx, TBase::Local, {std::string("Delete from ") + lista_nombre}).Ejecutar();
  int n = 0;
  if (c.VehiSele >= 0 && !(c.VehiSele == 0 && vehiculo <= 0)) {
    const std::string condicion = CondicionVehiculosLecturas(filtro, c.VehiSele == 0 ? vehiculo : 0, historico, horas);
    TConsulta vehiculos(ctx, TBase::Principal,
                        {std::string("Select * Into Memory BdTabla from ") + (historico ? "HistoMatriculas" : "Matriculas") +
                         condicion});
    engine::TEngineQuery& v = vehiculos.Abrir();
    TTabla lista(ctx, TBase::Local, lista_nombre);
    // Four source tables, by kind and by live or history; the vehicle table above follows the same
    // historico flag.
    const char* lecturas = horas ? (historico ? "HistoHorasTrab" : "HorasTrab") : (historico ? "HistoKilometros" : "Kilometros");
    for (v.First(); !v.Eof(); v.Next()) {
      // Archived readings are looked up by the vehicle's COD_MATRI, not by the archive row's own
      // CODIGO.
      const int codigo = calc::Entero(v.FieldByName(historico ? "COD_MATRI" : "CODIGO"));
      TConsulta q(ctx, TBase::Principal,
                  {std::string("Select * Into Memory DbTabla from ") + lecturas + CondicionLecturas(codigo, c.Desde, c.Hasta) +
                   " Order By Fecha, Codigo"});
      for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
        lista->Append();
        // The columns shared with the reading are copied first, so the assignments that follow
        // have the last word on the ones they set.
        calc::CopiarCamposIguales(r, lista.t(), {"CODIGO", "fPrueba", "MOTIVO", "COD_KM"});
        lista.Campo("EMPRESA").Assign(v.FieldByName("S_EMPRESA"));
        lista.Campo("COD_UNIDAD").Assign(v.FieldByName("COD_UNIDAD"));
        lista.Campo("MARCA").Assign(v.FieldByName("S_MARCA"));
        lista.Campo("MODELO").Assign(v.FieldByName("S_MODELO"));
        lista.Campo("TIPO_VEHI").Assign(v.FieldByName("S_TIPOVEHI"));
        if (horas) {
          // The hours rows take the vehicle's running total, whereas the kilometre rows take the
          // distance of the reading itself, which the report adds up.
          lista.Campo("HORAS_VEHI").Assign(v.FieldByName("TOTAL_HORAS"));
        } else {
          lista.Campo("RECORRIDO_VEHI").Assign(r.FieldByName("RECORRIDO"));
          // A history reading keeps its former code, the key of its trailer rows.
          lista.Campo("COD_KM").Assign(r.FieldByName(historico ? "COD_KM" : "CODIGO"));
        }
        lista->Post();
        ++n;
      }
    }
  }
  if (n == 0) common::MostrarMensaje("Atención", "No hay datos para imprimir", common::TipoMensaje::Error);
  return n;
}

// Adds up the staged rows by plate; a plate seen for the first time starts with both sums at zero.
// Two readings of 100 and 50 with a single trailer row of 80 under the first give Vehiculo 150 and
// Remolque 80. historico must match the staging, since COD_KM is looked up in the trailer table it
// names.
std::map<QString, TRecorridos> RecorridosListaKm(const calc::CalcContext& ctx, bool historico) {
  std::map<QString, TRecorridos> r;
  TTabla lista(ctx, TBase::Local, "ListaKilometros");
  for (lista->First(); !lista->Eof(); lista->Next()) {
    TRecorridos& t = r[calc::Texto(lista.Campo("S_MATRICULA"))];
    t.Vehiculo += calc::Numero(lista.Campo("RECORRIDO_VEHI"));
    t.Remolque += SumaRemolques(RemolquesDe(ctx, calc::Entero(lista.Campo("COD_KM")), historico));
  }
  return r;
}

// Goes through the staged table twice: first to gather the totals and trailer rows in maps, then
// through the report, whose bands only look them up. Each map is keyed by the same field text the
// bands read, so the at() calls in the footers find their entry.
platform::report::PreparedReport InformeLecturas(const calc::CalcContext& ctx, bool horas, bool historico) {
  using platform::report::RowView;
  // Totals by vehicle and by company, and each reading's trailer rows.
  std::map<QString, TRecorridos> por_vehiculo, por_empresa;
  std::map<int, std::vector<TFilaRemolqueInforme>> remolques;
  TTabla lista(ctx, TBase::Local, horas ? "ListaHorasTrab" : "ListaKilometros");
  for (lista->First(); !lista->Eof(); lista->Next()) {
    TRecorridos& v = por_vehiculo[calc::Texto(lista.Campo("S_MATRICULA"))];
    TRecorridos& e = por_empresa[calc::Texto(lista.Campo("EMPRESA"))];
    if (horas) {
      const double h = calc::Numero(lista.Campo("HORAS_TRABAJO"));
      v.Vehiculo += h;
      e.Vehiculo += h;
      // Hours have no trailer rows, so only the Vehiculo half of the totals is used for them.
      continue;
    }
    const int lectura = calc::Entero(lista.Campo("COD_KM"));
    std::vector<TFilaRemolqueInforme> filas = RemolquesDe(ctx, lectura, historico);
    const double recorrido = calc::Numero(lista.Campo("RECORRIDO_VEHI")), remolque = SumaRemolques(filas);
    v.Vehiculo += recorrido;
    e.Vehiculo += recorrido;
    v.Remolque += remolque;
    e.Remolque += remolque;
    // The rows are moved, so their sum has to be taken before this line. Readings without trailers
    // get no entry, and the sub-detail prints no rows for them.
    if (lectura > 0 && !filas.empty()) remolques[lectura] = std::move(filas);
  }
  // The order is set after the totals, which do not depend on it, and before printing, where the
  // groups need the rows of a company, and of a vehicle within it, to come together.
  lista->SetIndexName("Orden_Empre");
  platform::binding::TDataSetRows filas(lista.t());
  platform::report::MemoryRows filas_remolque({"S_MATRICULA", "FECHA", "KM_INICIO", "KM_FIN", "RECORRIDO", "NOTAS"});
  const QString titulo =
      horas ? (historico ? QStringLiteral("Histórico de Horas de Trabajo") : QStringLiteral("Horas de Trabajo"))
            : (historico ? QStringLiteral("Histórico de Actualización de Kilómetros")
                         : QStringLiteral("Actualización de Kilómetros"));
  platform::report::Report r;
  kit::PrepararInforme(r, ctx, titulo, &filas, QRectF{50, 14, 110, 7});
  // Companies: the kilometre report heads them only when companies are in
  // use, and always totals them.
  platform::report::Group& empresa = r.AddGroupByField("EMPRESA");
  empresa.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) { return "Empresa: " + v.Text("EMPRESA"); }).Bold();
  const bool cabecera_empresa = horas || ctx.Config().Empre_Activa;
  empresa.header.before_print = [cabecera_empresa](platform::report::Band&, const RowView&) { return cabecera_empresa; };
  platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
  // Two lines of 6: the vehicle's description at the top and the column headings below it.
  vehiculo.header.height = 12;
  vehiculo.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Código " + v.Text("COD_UNIDAD") + "  Matrícula " + v.Text("S_MATRICULA") + "  Marca " + v.Text("MARCA") +
           "  Modelo " + v.Text("MODELO") + "  Tipo Vehi.: " + v.Text("TIPO_VEHI");
  }).Bold();
  const QStringList cabeceras = horas ? QStringList{"FECHA", "HORAS ANTERIOR", "HORAS ACTUAL", "HORAS TRABAJO"}
                                      : QStringList{"FECHA", "KM. ANTERIOR", "KM. ACTUAL", "RECORRIDO"};
  const char* campos_km[] = {"FECHA", "KM_ANTERIOR", "KM_ACTUAL", "RECORRIDO_VEHI"};
  const char* campos_horas[] = {"FECHA", "HORAS_ANT", "HORAS_ACT", "HORAS_TRABAJO"};
  // Four columns of 45, starting at 0, 45, 90 and 135. The date goes through an expression to be
  // printed as TextoFecha writes it; the other three are plain fields, taken from the array of the
  // kind.
  for (int i = 0; i < 4; ++i) {
    vehiculo.header.AddLabel({i * 45.0, 6, 45, 6}, cabeceras[i]).Bold();
    if (i == 0) {
      r.Detail().AddExpression({0, 0, 45, 5}, [](const RowView& v) {
        return common::TextoFecha(v.Value(QStringLiteral("FECHA")).toDate());
      });
    } else {
      r.Detail().AddDataText({i * 45.0, 0, 45, 5}, horas ? campos_horas[i] : campos_km[i]);
    }
  }
  platform::report::Band& notas = r.Detail().Child();
  notas.AddExpression({10, 0, 180, 5}, [](const RowView& v) { return "Notas " + v.Text("NOTAS"); });
  // Returning false leaves out the band, so a reading without notes takes no empty line.
  notas.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("NOTAS").isEmpty(); };
  const auto total = [](double valor, int decimales) { return common::FormatearNumero(valor, decimales); };
  if (horas) {
    vehiculo.footer.AddExpression({0, 0, 190, 6}, [por_vehiculo, total](const RowView& v) {
      return "Total Horas Vehículo " + total(por_vehiculo.at(v.Text("S_MATRICULA")).Vehiculo, 2);
    }).Bold();
    empresa.footer.AddExpression({0, 0, 190, 6}, [por_empresa, total](const RowView& v) {
      return "Total Horas Empresa " + total(por_empresa.at(v.Text("EMPRESA")).Vehiculo, 2);
    }).Bold();
    // The hours report ends here, before the trailer sub-detail and the footers with two distances
    // are added.
    return r.Prepare();
  }
  // Each reading's trailer rows under it.
  platform::report::SubDetail& sub =
      r.AddSubDetail("Remolques", &filas_remolque, [&filas_remolque, &remolques](const RowView& v) {
        filas_remolque.Clear();
        const auto it = remolques.find(v.Value("COD_KM").toInt());
        if (it == remolques.end()) return;
        for (const TFilaRemolqueInforme& f : it->second) {
          // The values must follow the order of the field names given to filas_remolque.
          filas_remolque.AddRow({f.Matricula, f.Fecha, common::FormatearNumero(f.Inicio, 0),
                                 common::FormatearNumero(f.Fin, 0), common::FormatearNumero(f.Recorrido, 0), f.Notas});
        }
      });
  const char* titulos_remolque[] = {"REMOLQUE", "MATRICULA", "FECHA", "KM. ANTERIOR", "KM. ACTUAL", "RECORRIDO"};
  // REMOLQUE, at 10, is a caption with no data under it. The fields start at 40, so heading i + 1
  // stands over field i: MATRICULA and S_MATRICULA are both at 40.
  for (int i = 0; i < 6; ++i) sub.header.AddLabel({10 + i * 30.0, 0, 30, 5}, titulos_remolque[i]).Bold();
  const char* campos_remolque[] = {"S_MATRICULA", "FECHA", "KM_INICIO", "KM_FIN", "RECORRIDO"};
  for (int i = 0; i < 5; ++i) sub.detail.AddDataText({40 + i * 30.0, 0, 30, 5}, campos_remolque[i]);
  platform::report::Band& notas_remolque = sub.detail.Child();
  notas_remolque.AddExpression({40, 0, 150, 5}, [](const RowView& v) { return "Notas " + v.Text("NOTAS"); });
  notas_remolque.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("NOTAS").isEmpty(); };
  vehiculo.footer.AddExpression({0, 0, 95, 6}, [por_vehiculo, total](const RowView& v) {
    return "Total Recorrido Vehículo: " + total(por_vehiculo.at(v.Text("S_MATRICULA")).Vehiculo, 0);
  }).Bold();
  vehiculo.footer.AddExpression({95, 0, 95, 6}, [por_vehiculo, total](const RowView& v) {
    return "Total Recorrido Remolque: " + total(por_vehiculo.at(v.Text("S_MATRICULA")).Remolque, 0);
  }).Bold();
  // Totals are printed for each company even when its header is left out.
  empresa.footer.AddExpression({0, 0, 190, 6}, [por_empresa, total](const RowView& v) {
    const TRecorridos& t = por_empresa.at(v.Text("EMPRESA"));
    return "Empresa: " + v.Text("EMPRESA") + "  Recorrido Vehículo: " + total(t.Vehiculo, 0) +
           "  Recorrido Remolque: " + total(t.Remolque, 0);
  }).Bold();
  return r.Prepare();
}

}  // namespace controles

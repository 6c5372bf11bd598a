/*
 * Prepares the printed vehicle listings from scratch tables of the local base. Each report
 * function opens its table in an order, then builds the bands and groups inside a callback that
 * receives the rows and prepares the report before the table is closed. What changes from row to
 * row is done in before_print hooks: they hide blank memos, place pictures and keep the totals.
 * Those totals live in shared structs that the footer expressions read at print time, so the order
 * in which bands print matters. The full vehicle listing also reads its sub-lists from the main
 * base beforehand.
 */
#include "app/vehreports/informes_listados.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/vehreports/listados_matri.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace vehreports {

using platform::report::Band;
using platform::report::Group;
using platform::report::MemoryRows;
using platform::report::PreparedReport;
using platform::report::Report;
using platform::report::RowSource;
using platform::report::RowView;

namespace {

const Qt::Alignment kDerechaListados = Qt::AlignRight | Qt::AlignVCenter;

// The scratch table in the asked order; an order it lacks reads by plate
// where it has one, else in its stored order.
std::unique_ptr<calc::TTabla> TablaInformeListado(const calc::CalcContext& ctx, const char* tabla,
                                                  const std::string& indice) {
  auto t = std::make_unique<calc::TTabla>(ctx, calc::TBase::Local, tabla);
  // The first order the table accepts ends the loop. An empty `indice` is passed over, so the
  // plate order is then tried at once.
  for (const std::string& nombre : {indice, std::string("Orden_Matri")}) {
    if (nombre.empty()) continue;
    try {
      (*t)->SetIndexName(nombre);
      break;
    } catch (const std::exception&) {
    }
  }
  (*t)->First();
  return t;
}

// The row source lives only for this call, so `preparar` must read all it needs and return a
// finished report.
PreparedReport SobreTablaListado(calc::TTabla& tabla,
                                 const std::function<PreparedReport(RowSource&)>& preparar) {
  platform::binding::TDataSetRows filas(tabla.t());
  return preparar(filas);
}

// Heading shared by the listings. InformeIngresos adds its period line to the page header after
// this call, below what is placed here.
void CabeceraListado(const calc::CalcContext& ctx, Report& r, const QString& titulo) {
  r.title = titulo;
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  catalogos::CabeceraCatalogo(r, ctx.Config(), titulo, catalogos::LogoInstalacion(ctx));
}

// A memo band under `banda` (the last of its chain), printed only when the
// memo holds something.
Band& NotaListado(Band& banda, const QString& etiqueta, const QString& campo, double ancho = 190) {
  // Walking to the end of the chain makes repeated calls on one band stack up in call order: three
  // calls on the detail give detail, first memo, second memo, third memo.
  Band* ultima = &banda;
  while (ultima->ChildIfAny() != nullptr) ultima = ultima->ChildIfAny();
  Band& nota = ultima->Child();
  // With a label the text starts at 40 and gives up that width: of 190 it keeps 150. Without one
  // it takes the whole width.
  double x = 0;
  if (!etiqueta.isEmpty()) {
    nota.AddLabel({0, 0, 40, 5}, etiqueta).Bold();
    x = 40;
  }
  nota.AddDataText({x, 0, ancho - x, 5}, campo).Stretch();
  // An empty memo takes no room; the band still prints so that the memo
  // bands under it do.
  nota.before_print = [campo](Band& banda, const RowView& f) {
    // A memo of spaces alone counts as empty. State is set both ways on each row, because the same
    // band serves them all: after an empty memo the next one needs its elements and its height of
    // 5 back.
    const bool hay = !f.Text(campo).trimmed().isEmpty();
    for (platform::report::Element& e : banda.Elements()) e.enabled = hay;
    banda.height = hay ? 5 : 0;
    return true;
  };
  return nota;
}

// A company group whose header prints only with companies in use.
Group& GrupoEmpresaListado(Report& r, const QString& campo, bool empresas, const QString& prefijo = {}) {
  // The group is made even with companies off and only its header is held back, so callers can
  // still hang footers and inner groups on it.
  Group& g = r.AddGroupByField(campo);
  g.header
      .AddExpression({0, 0, 190, 6}, [campo, prefijo](const RowView& f) { return prefijo + f.Text(campo); })
      .Bold();
  g.header.before_print = [empresas](Band&, const RowView&) { return empresas; };
  return g;
}

// A null amount prints blank, while a stored 0 prints as a formatted zero.
QString ImporteListado(const RowView& f, const char* campo) {
  const QVariant v = f.Value(QString::fromLatin1(campo));
  return v.isValid() && !v.isNull() ? common::FormatearImporte(v.toDouble()) : QString();
}

// A sub-list of the vehicle listing: the rows of one table of the vehicle.
struct TSubListado {
  const char* titulo;
  const char* tabla;
  // The order counts: InformeListaVehiculos builds each row's values by position in this list, and
  // the same list names the fields of the rows it prints.
  std::vector<std::pair<const char*, const char*>> columnas;  // title, field
};

// The vehicle's picture as the listing prints it: its own file, else the
// program's pictures "Garvento.jpg", else "Imagen.jpg", else none.
QImage FotoVehiculoListado(const calc::CalcContext& ctx, const RowView& f,
                           std::unordered_map<QString, QImage>& leidas) {
  // Folder and name are simply joined, so CAMINO has to carry its own final separator.
  const QString propia = f.Text("CAMINO") + f.Text("NOM_FOTO");
  const QString carpeta = ctx.estado->RutaImagenes();
  for (const QString& ruta :
       {propia, common::UnirRuta(carpeta, "Garvento.jpg"), common::UnirRuta(carpeta, "Imagen.jpg")}) {
    // Without a photo name, `propia` is no more than a folder, so it is skipped and the search
    // goes on with the program's pictures.
    if (!f.Text("NOM_FOTO").isEmpty() || ruta != propia) {
      const auto it = leidas.find(ruta);
      if (it != leidas.end()) {
        // A null image in the cache marks a file already found missing or unreadable: the next
        // candidate is tried without touching the disk again.
        if (!it->second.isNull()) return it->second;
        continue;
      }
      QImage imagen;
      if (QFileInfo(ruta).isFile()) imagen.load(ruta);
      // Stored before the test, so that failures are remembered as well as pictures.
      leidas.emplace(ruta, imagen);
      if (!imagen.isNull()) return imagen;
    }
  }
  return {};
}

}  // namespace

// The state is a digit kept as text and is compared exactly; any other value, the empty one
// included, gives an empty text.
QString TextoEstadoVehiculo(const QString& estado) {
  if (estado == "0") return QStringLiteral("En Servicio");
  if (estado == "1") return QStringLiteral("Accidentado");
  if (estado == "2") return QStringLiteral("Averiado");
  if (estado == "3") return QStringLiteral("Taller");
  if (estado == "4") return QStringLiteral("Baja Definitiva");
  return {};
}

// Uses the same codes as TextoEstadoVehiculo, worded as a group heading: "2" is "Averiado" there
// and "Vehículos en Taller por Avería" here. A new code has to be added to both, or it prints
// blank in one of them.
QString TextoGrupoEstado(const QString& estado) {
  if (estado == "0") return QStringLiteral("Vehículos en Servicio");
  if (estado == "1") return QStringLiteral("Vehículos en Taller por Acciente");
  if (estado == "2") return QStringLiteral("Vehículos en Taller por Avería");
  if (estado == "3") return QStringLiteral("Vehículos en Taller por Mantenimiento");
  if (estado == "4") return QStringLiteral("Vehículos en Baja Definitiva");
  return {};
}

// The fields each listing prints, by listing type. They follow the report functions below, so a
// field added to one of those belongs here too. FOTO and COD_MATRI, which the full listing reads
// only to steer the picture and the sub-lists, are not among them.
std::vector<std::string> ListaVehiImpresos(int tipo) {
  switch (tipo) {
    case kListadoVehiculos:
      return {"S_EMPRESA",   "COD_UNIDAD",  "MATRICULA",       "S_MARCA",    "S_MODELO",    "S_TIPOVEHI",
              "NUM_CHASIS",  "CARROCERIA",  "S_LOCALIZACION",  "KILOMETROS", "TOTAL_HORAS", "PRECIO_COMPRA",
              "FECHA_ALTA",  "S_REMOLQUE",  "FECHA_MATRICULA", "ANIOS_VIDA", "PROPIETARIO", "TELEFONO",
              "MOVIL",       "ESTADO_VEHI", "DESCRIP_CAR",     "DATOS_TEC",  "OBSERVACIONES",
              "CAMINO",      "NOM_FOTO"};
    case kDatosTecnicos:
      return {"S_EMPRESA",  "MATRICULA",  "S_MARCA",     "S_TIPOVEHI", "COD_UNIDAD",
              "S_MODELO",   "NUM_CHASIS", "CARROCERIA",  "DESCRIP_CAR", "DATOS_TEC"};
    case kAniosUso:
      return {"S_EMPRESA",       "COD_UNIDAD", "MATRICULA",  "S_MARCA",      "S_MODELO",
              "FECHA_MATRICULA", "FECHA_ALTA", "ANIOS_VIDA", "OBSERVACIONES"};
    case kEstadoVehiculos:
      return {"S_EMPRESA", "ESTADO_VEHI", "COD_UNIDAD", "MATRICULA", "S_MARCA", "S_MODELO", "S_TIPOVEHI",
              "OBSERVACIONES"};
    // An unknown type gives an empty list, not an error.
    default:
      return {};
  }
}

// Prints a full block per vehicle: data in two columns, an optional picture, three memos and four
// sub-lists. The sub-lists are loaded into maps by vehicle number before the report is built, and
// each sub-detail picks its vehicle's rows from them while printing.
PreparedReport InformeListaVehiculos(const calc::CalcContext& ctx, const std::string& indice) {
  auto tabla = TablaInformeListado(ctx, "ListaVehi", indice);
  const app::shell::TConfig& config = ctx.Config();
  // The picture: the settings' size in pixels, at most 245 each way.
  const double alto_foto =
      platform::report::PixelsToMm(std::min(config.H_Foto_Vehi > 0 ? config.H_Foto_Vehi : 245, 245));
  // Worked as the height is: a setting of 0 or less counts as 245, 300 is cut to 245 and 120 stays
  // 120.
  const double ancho_foto =
      platform::report::PixelsToMm(std::min(config.W_Foto_Vehi > 0 ? config.W_Foto_Vehi : 245, 245));
  const std::vector<TSubListado> subs = {
      {"COMBUSTIBLES", "CombusVehi", {{"COMBUSTIBLES", "COMBUSTIBLE"}, {"PROPIO", "S_PROPIO"}}},
      {"CONDUCTORES",
       "ConductorVehi",
       {{"CONDUCTORES", "CONDUCTOR"}, {"TELEFONO", "TELEFONO"}, {"MOVIL", "MOVIL"}}},
      {"DOTACION",
       "Dotacion",
       {{"DOTACION", "S_HERRAMIENTA"},
        {"FECHA", "FECHA_ALTA"},
        {"CANTIDAD", "CANTIDAD"},
        {"IMPORTE", "PRECIO"}}},
      {"REPUESTO",
       "RepuMatri",
       {{"REPUESTO", "ARTICULO"},
        {"TIPO", "REFERENCIA"},
        {"MEDIDA", "TIPO"},
        {"PROVEEDOR", "MEDIDA"},
        {"REFERENCIA", "S_PROVEEDOR"}}}};
  // Each sub-list's rows of every vehicle, read once for the whole
  // listing: a query per sub-list, not one per vehicle.
  std::vector<std::unordered_map<int, std::vector<std::vector<QVariant>>>> filas_subs(subs.size());
  for (std::size_t i = 0; i < subs.size(); ++i) {
    const TSubListado& s = subs[i];
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select * Into Memory DbSubListado", std::string("from ") + s.tabla});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      std::vector<QVariant> valores;
      // Values are added in column order, since MemoryRows is later given the field names in that
      // same order.
      for (const auto& col : s.columnas) {
        const std::string campo = col.second;
        // S_PROPIO is only the name of the printed column: its "Si" or "No" is worked out from the
        // boolean COMBUS_PROPIO.
        if (campo == "S_PROPIO") {
          valores.emplace_back(q.q().FieldByName("COMBUS_PROPIO").AsBoolean() ? QStringLiteral("Si")
                                                                              : QStringLiteral("No"));
        } else if (campo == "FECHA_ALTA") {
          valores.emplace_back(common::TextoFecha(calc::Fecha(q.Campo(campo))));
        } else if (campo == "PRECIO" || campo == "CANTIDAD") {
          valores.emplace_back(common::FormatearImporte(calc::Numero(q.Campo(campo))));
        } else {
          valores.emplace_back(calc::Texto(q.Campo(campo)));
        }
      }
      // The tools' total adds the stored price, kept after the columns.
      if (std::string(s.tabla) == "Dotacion") valores.emplace_back(calc::Numero(q.Campo("PRECIO")));
      // MATRICULA here is the vehicle's number, matched later with COD_MATRI of the listing's row.
      // A vehicle's rows keep the order of the query.
      filas_subs[i][calc::Entero(q.Campo("MATRICULA"))].push_back(std::move(valores));
    }
  }
  const QImage logo = catalogos::LogoInstalacion(ctx);
  // A picture file is read once however many vehicles print it.
  std::unordered_map<QString, QImage> fotos;
  // Captures by reference, so it may run only while this function is active. The sub-lists, the
  // logo and the picture cache are made outside it and serve every call.
  auto preparar = [&](RowSource& filas) {
    Report r;
    r.SetSource(&filas);
    r.title = QStringLiteral("Listado de Vehículos");
    r.SetPrintTime(ctx.estado->Reloj.Ahora());
    catalogos::CabeceraCatalogo(r, ctx.Config(), r.title, logo);
    Band& d = r.Detail();
    // Twelve lines of 5.5 take 66, which fits in 70; a picture taller than 68 makes the band grow
    // with it.
    d.height = std::max(70.0, alto_foto + 2);
    const std::pair<const char*, const char*> datos[] = {{"Empresa", "S_EMPRESA"},
                                                         {"Código", "COD_UNIDAD"},
                                                         {"Matricula", "MATRICULA"},
                                                         {"Marca", "S_MARCA"},
                                                         {"Modelo", "S_MODELO"},
                                                         {"Tipo", "S_TIPOVEHI"},
                                                         {"Núm. Chasis", "NUM_CHASIS"},
                                                         {"Carrocería", "CARROCERIA"},
                                                         {"Localización", "S_LOCALIZACION"},
                                                         {"Kilómetros", "KILOMETROS"},
                                                         {"Fecha Matri.", "FECHA_MATRICULA"},
                                                         {"Años Vida", "ANIOS_VIDA"}};
    double y = 0;
    for (const auto& [etiqueta, campo] : datos) {
      // All the labels share one name, and all the values another, so that before_print can find
      // and shift each whole column by name.
      d.AddLabel({0, y, 30, 5}, QString::fromUtf8(etiqueta)).Named("Etiqueta").Bold();
      if (std::string(campo) == "KILOMETROS") {
        d.AddExpression({30, y, 70, 5}, [](const RowView& f) {
           return common::FormatearNumero(f.Value("KILOMETROS").toDouble(), 0);
         }).Named("Valor");
      } else {
        catalogos::AddCampo(d, {30, y, 70, 5}, QString::fromLatin1(campo)).Named("Valor");
      }
      y += 5.5;
    }
    // The second column: beside the data, right of the picture's place.
    const std::pair<const char*, const char*> otros[] = {
        {"Horas", "TOTAL_HORAS"},       {"Fecha Alta", "FECHA_ALTA"}, {"Remolque", "S_REMOLQUE"},
        {"Propietario", "PROPIETARIO"}, {"Teléfono", "TELEFONO"},     {"Movil", "MOVIL"},
        {"Precio", "PRECIO_COMPRA"}};
    // The second column starts again from the top. Its elements carry neither of the shared names,
    // so they stay in place when the first column moves.
    y = 0;
    for (const auto& [etiqueta, campo] : otros) {
      d.AddLabel({105, y, 25, 5}, QString::fromUtf8(etiqueta)).Bold();
      const std::string nombre = campo;
      // Hours and price print blank when null, as ImporteListado does, instead of showing a zero.
      if (nombre == "TOTAL_HORAS" || nombre == "PRECIO_COMPRA") {
        d.AddExpression({130, y, 60, 5}, [nombre](const RowView& f) {
          const QVariant v = f.Value(QString::fromStdString(nombre));
          return v.isValid() && !v.isNull() ? common::FormatearImporte(v.toDouble()) : QString();
        });
      } else {
        catalogos::AddCampo(d, {130, y, 60, 5}, QString::fromLatin1(campo));
      }
      y += 5.5;
    }
    // Seven lines of 5.5 leave y at 38.5, which is where the state goes.
    d.AddLabel({105, y, 25, 5}, QStringLiteral("Estado")).Bold();
    d.AddExpression({130, y, 60, 5},
                    [](const RowView& f) { return TextoEstadoVehiculo(f.Text("ESTADO_VEHI")); });
    // Only a place for the picture: the image itself is set by before_print for each vehicle.
    d.AddImage({0, 0, ancho_foto, alto_foto}, QImage()).Named("QRImagen");
    d.before_print = [&ctx, &fotos, ancho_foto](Band& banda, const RowView& f) {
      const bool foto = f.Value("FOTO").toBool();
      // With the picture the data move right of it; without, to the left.
      const double desplazamiento = foto ? ancho_foto + 3 : 0;
      // Positions are set from fixed numbers, not added to the present ones, so the shift does not
      // build up from row to row. With a picture 40 wide, labels go to 43 and values to 73;
      // without one, back to 0 and 30.
      for (platform::report::Element& e : banda.Elements()) {
        if (e.name == "Etiqueta") e.rect.moveLeft(desplazamiento);
        if (e.name == "Valor") e.rect.moveLeft(desplazamiento + 30);
        if (e.name == "QRImagen") {
          e.enabled = foto;
          e.image = foto ? FotoVehiculoListado(ctx, f, fotos) : QImage();
          // A vehicle marked as having a photo, but with no file that loads, prints no image; its
          // data still keep the shifted place.
          if (e.image.isNull()) e.enabled = false;
        }
      }
      return true;
    };
    NotaListado(d, QStringLiteral("Descripción Carrocería"), "DESCRIP_CAR");
    NotaListado(d, QStringLiteral("Datos Técnicos"), "DATOS_TEC");
    NotaListado(d, QStringLiteral("Notas"), "OBSERVACIONES");
    // The vehicle's fuels, drivers, tools (with their total) and parts.
    for (std::size_t i = 0; i < subs.size(); ++i) {
      const TSubListado& s = subs[i];
      QStringList campos;
      for (const auto& col : s.columnas) campos << QString::fromLatin1(col.second);
      // The sub-detail receives a plain pointer to these rows. The filling lambda holds the shared
      // pointer, which keeps them alive for as long as the report can call it.
      auto filas_sub = std::make_shared<MemoryRows>(campos);
      const bool herramientas = std::string(s.tabla) == "Dotacion";
      // Shared between the lambda that fills the rows and the footer that prints the sum, both of
      // which run after this loop step has ended.
      auto total = std::make_shared<double>(0);
      // A reference into `filas_subs`, which is sized once and not changed after loading, so it
      // stays valid while the report prints.
      const auto& de_vehiculo = filas_subs[i];
      platform::report::SubDetail& sub = r.AddSubDetail(
          s.titulo, filas_sub.get(), [filas_sub, total, herramientas, &de_vehiculo](const RowView& vehiculo) {
            // Rows and total are cleared before the search, so a vehicle without entries gets an
            // empty list and nothing of the previous vehicle's.
            filas_sub->Clear();
            *total = 0;
            const auto it = de_vehiculo.find(vehiculo.Value("COD_MATRI").toInt());
            if (it == de_vehiculo.end()) return;
            // Taken by value on purpose: the row is shortened and moved away below, and the loaded
            // rows must stay whole in case the vehicle is asked for again.
            for (std::vector<QVariant> valores : it->second) {
              if (herramientas) {
                *total += valores.back().toDouble();
                // A tools row carries five values for four columns. The last is the unformatted
                // price, wanted only for the sum, and it has to go before the row is added.
                valores.pop_back();
              }
              filas_sub->AddRow(std::move(valores));
            }
          });
      double x = 0;
      // The columns share the width equally: two get 95 each, five get 38.
      const double ancho = 190.0 / static_cast<double>(s.columnas.size());
      for (const auto& [titulo, campo] : s.columnas) {
        sub.header.AddLabel({x, 0, ancho, 5}, QString::fromUtf8(titulo)).Bold();
        sub.detail.AddDataText({x, 0, ancho, 5}, QString::fromLatin1(campo));
        x += ancho;
      }
      sub.header.height = 7;
      sub.detail.height = 5;
      if (herramientas) {
        sub.footer
            .AddExpression({0, 0, 190, 6},
                           [total](const RowView&) {
                             return QStringLiteral("Importe Total:  ") + common::FormatearImporte(*total);
                           })
            .Bold();
      }
    }
    return r.Prepare();
  };
  // This listing does not go through SobreTablaListado: the table and the callback are handed to
  // PaginaPorValor with MATRICULA as the field. `tabla` must stay open until it returns.
  return catalogos::PaginaPorValor(tabla->t(), "MATRICULA", preparar);
}

// Groups by company and then by plate. The vehicle's main data go in the plate's header, chassis
// and body in the detail, and the two long texts in memo bands below.
PreparedReport InformeDatosTecnicos(const calc::CalcContext& ctx, const std::string& indice) {
  auto tabla = TablaInformeListado(ctx, "ListaVehi", indice);
  const bool empresas = ctx.Config().Empre_Activa;
  return SobreTablaListado(*tabla, [&](RowSource& filas) {
    Report r;
    r.SetSource(&filas);
    CabeceraListado(ctx, r, QStringLiteral("Datos Técnicos"));
    GrupoEmpresaListado(r, "S_EMPRESA", empresas);
    Group& v = r.AddGroupByField("MATRICULA");
    v.header.height = 12;
    const catalogos::TDatoInforme datos[] = {{0, 0, "Marca:", "S_MARCA", 45},
                                             {70, 0, "Tipo:", "S_TIPOVEHI", 50},
                                             {140, 0, "Código:", "COD_UNIDAD", 30},
                                             {0, 6, "Matrícula:", "MATRICULA", 45},
                                             {70, 6, "Modelo:", "S_MODELO", 50}};
    catalogos::AnadirDatos(v.header, datos, 20, 45);
    Band& d = r.Detail();
    const catalogos::TDatoInforme detalle[] = {{0, 0, "Núm. Chasis:", "NUM_CHASIS", 60},
                                               {95, 0, "Tipo Carrocería:", "CARROCERIA", 65}};
    catalogos::AnadirDatos(d, detalle, 30, 60);
    // The line is dropped only when both fields are blank or just spaces; with one of them filled,
    // both labels print.
    d.before_print = [](Band&, const RowView& f) {
      return !f.Text("NUM_CHASIS").trimmed().isEmpty() || !f.Text("CARROCERIA").trimmed().isEmpty();
    };
    NotaListado(d, QStringLiteral("Descripción:"), "DESCRIP_CAR");
    NotaListado(d, QStringLiteral("Datos Técnicos"), "DATOS_TEC");
    return r.Prepare();
  });
}

// One detail line per driver under the vehicle's header. The order is fixed by name here, not
// chosen by the caller.
PreparedReport InformeConductorVehi(const calc::CalcContext& ctx) {
  auto tabla = TablaInformeListado(ctx, "ListaConductorVehi", "Orden_Conductor");
  return SobreTablaListado(*tabla, [&](RowSource& filas) {
    Report r;
    r.SetSource(&filas);
    CabeceraListado(ctx, r, QStringLiteral("Listado de Vehículos y Conductores"));
    // Passes true instead of the settings' flag, so the company header prints whether or not
    // companies are in use.
    GrupoEmpresaListado(r, "EMPRESA", true, QStringLiteral("Empresa: "));
    Group& v = r.AddGroupByField("S_MATRICULA");
    v.header.height = 12;
    double x = 0;
    // Five fields of 38 fill the 190 of the line.
    for (const char* campo : {"TIPO_VEHI", "COD_UNIDAD", "S_MATRICULA", "MARCA", "MODELO"}) {
      v.header.AddDataText({x, 0, 38, 6}, campo).Bold();
      x += 38;
    }
    v.header.AddLabel({0, 6, 60, 6}, QStringLiteral("CONDUCTOR/ES")).Bold();
    r.Detail().AddDataText({10, 0, 180, 5}, "CONDUCTOR");
    r.Detail().height = 5;
    return r.Prepare();
  });
}

// Lists the parts under each vehicle, with no company group, so every row must carry its plate in
// S_MATRICULA.
PreparedReport InformeRepuMatri(const calc::CalcContext& ctx, const std::string& indice) {
  auto tabla = TablaInformeListado(ctx, "ListaRepuVehi", indice);
  return SobreTablaListado(*tabla, [&](RowSource& filas) {
    Report r;
    r.SetSource(&filas);
    CabeceraListado(ctx, r, QStringLiteral("Repuestos Vehículo"));
    Group& v = r.AddGroupByField("S_MATRICULA");
    // The header also holds the column titles, which are needed again when a vehicle's parts run
    // on to another page.
    v.repeat_header = true;
    v.header.height = 12;
    v.header.AddDataText({0, 0, 60, 6}, "S_MATRICULA").Bold();
    // Each title's x is also the x of its fields in the detail below, so the two have to be moved
    // together.
    const std::pair<const char*, double> titulos[] = {
        {"ARTICULO / REFERENCIA", 0}, {"MARCA / MODELO", 70}, {"TIPO / MEDIDA", 115}, {"PROVEEDOR", 150}};
    for (const auto& [titulo, x] : titulos)
      v.header.AddLabel({x, 6, 45, 6}, QString::fromUtf8(titulo)).Bold();
    Band& d = r.Detail();
    // Two lines of 5 for each part, with the fields paired by column: at 115, for example, the
    // type stands above the measure.
    d.height = 10;
    d.AddDataText({0, 0, 68, 5}, "REFERENCIA");
    d.AddDataText({0, 5, 68, 5}, "ARTICULO");
    d.AddDataText({70, 0, 43, 5}, "MARCA_ARTI");
    d.AddDataText({70, 5, 43, 5}, "MODELO_ARTI");
    d.AddDataText({115, 0, 33, 5}, "TIPO");
    d.AddDataText({115, 5, 33, 5}, "MEDIDA");
    d.AddDataText({150, 0, 40, 5}, "S_PROVEEDOR");
    return r.Prepare();
  });
}

// Prints from the same scratch table as InformeConductorVehi, in plate order. Each row gives a
// driver line, with the row's pictures in a child band below it.
PreparedReport InformeImagenesVehi(const calc::CalcContext& ctx) {
  auto tabla = TablaInformeListado(ctx, "ListaConductorVehi", "Orden_Matricula");
  return SobreTablaListado(*tabla, [&](RowSource& filas) {
    Report r;
    r.SetSource(&filas);
    CabeceraListado(ctx, r, QStringLiteral("Imágenes de VehÍculos"));
    GrupoEmpresaListado(r, "EMPRESA", true, QStringLiteral("Empresa: "));
    Group& v = r.AddGroupByField("S_MATRICULA");
    double x = 0;
    for (const char* campo : {"TIPO_VEHI", "COD_UNIDAD", "S_MATRICULA", "MARCA", "MODELO"}) {
      v.header.AddDataText({x, 0, 38, 6}, campo).Bold();
      x += 38;
    }
    Band& d = r.Detail();
    d.AddLabel({0, 0, 25, 5}, QStringLiteral("Conductor:")).Bold();
    d.AddDataText({25, 0, 165, 5}, "CONDUCTOR");
    // Fifteen pictures, five a row; a missing file leaves its place empty.
    Band& fotos = d.Child();
    fotos.height = 3 * 36;
    // Column is n % 5 and row is n / 5 in whole numbers: n = 7 falls in column 2, row 1, at x 76
    // and y 36. Names count from 1, so that place is QRImagen8.
    for (int n = 0; n < 15; ++n) {
      fotos.AddImage({(n % 5) * 38.0, (n / 5) * 36.0, 36, 34}, QImage())
          .Named(QStringLiteral("QRImagen%1").arg(n + 1));
    }
    fotos.before_print = [](Band& banda, const RowView& f) {
      bool alguna = false;
      for (int n = 1; n <= 15; ++n) {
        const QString nombre = f.Text(QStringLiteral("NOM_FOTO_ESTADO_%1").arg(n));
        // The name must be built just as in the loop that adds the images, because the element
        // found is used straight away.
        platform::report::Element* e = banda.Find(QStringLiteral("QRImagen%1").arg(n));
        // Emptied first, or a row without this picture would show the one of the row before.
        e->image = QImage();
        if (nombre.isEmpty()) continue;
        // What counts is the name, not the file: a row whose files are all missing still prints
        // the band with empty places, while a row with no names skips it.
        alguna = true;
        // Joined as they stand, so the path field has to end in a separator.
        const QString ruta = f.Text(QStringLiteral("RUTA_FOTO_ESTADO_%1").arg(n)) + nombre;
        if (QFileInfo(ruta).isFile()) e->image = QImage(ruta);
      }
      return alguna;
    };
    return r.Prepare();
  });
}

// Lists the vehicles in columns on landscape pages. `texto` is the heading the caller wants; when
// it is empty a general title is used.
PreparedReport InformeVehiAnios(const calc::CalcContext& ctx, const std::string& indice,
                                const QString& texto) {
  auto tabla = TablaInformeListado(ctx, "ListaVehi", indice);
  const bool empresas = ctx.Config().Empre_Activa;
  return SobreTablaListado(*tabla, [&](RowSource& filas) {
    Report r;
    r.SetSource(&filas);
    r.page.orientation = QPageLayout::Landscape;
    CabeceraListado(ctx, r, texto.isEmpty() ? QStringLiteral("Listado de Vehículos") : texto);
    Group& e = GrupoEmpresaListado(r, "S_EMPRESA", empresas);
    // The titles print under every company, its name or not.
    e.header.before_print = {};
    // The first element is the company name that GrupoEmpresaListado put there. With companies off
    // only that name is hidden, and the titles beside it still print.
    e.header.Elements().front().enabled = empresas;
    // The name takes 0 to 6 and the column titles 6 to 12.
    e.header.height = 12;
    const std::pair<const char*, const char*> columnas[] = {{"CODIGO", "COD_UNIDAD"},
                                                            {"MATRICULA", "MATRICULA"},
                                                            {"MARCA", "S_MARCA"},
                                                            {"MODELO", "S_MODELO"},
                                                            {"FECHA MATRICUL.", "FECHA_MATRICULA"},
                                                            {"FECHA ALTA", "FECHA_ALTA"},
                                                            {"AÑOS VIDA", "ANIOS_VIDA"}};
    // Seven columns of 38 take 266, within the 270 given to the memo below.
    double x = 0;
    for (const auto& [titulo, campo] : columnas) {
      e.header.AddLabel({x, 6, 38, 6}, QString::fromUtf8(titulo)).Bold();
      catalogos::AddCampo(r.Detail(), {x, 0, 38, 5}, QString::fromLatin1(campo));
      x += 38;
    }
    NotaListado(r.Detail(), QStringLiteral("Observaciones"), "OBSERVACIONES", 270);
    return r.Prepare();
  });
}

// Counts vehicles by state, by company and in all. The detail hook adds to the three counters,
// each footer prints its own, and a band under that footer sets it back to 0.
PreparedReport InformeVehiEstado(const calc::CalcContext& ctx) {
  auto tabla = TablaInformeListado(ctx, "ListaVehi", "Orden_EstadoVehi");
  const bool empresas = ctx.Config().Empre_Activa;
  return SobreTablaListado(*tabla, [&](RowSource& filas) {
    Report r;
    r.SetSource(&filas);
    CabeceraListado(ctx, r, QStringLiteral("Situación de Vehículos"));
    struct TContadores {
      int informe = 0, estado = 0, empresa = 0;
    };
    auto n = std::make_shared<TContadores>();
    // Clears the counters whenever the report starts, so a further run would not go on from the
    // figures of the last one.
    r.before_print = [n](Report&) { *n = {}; };
    Group& e = GrupoEmpresaListado(r, "S_EMPRESA", empresas, QStringLiteral("Empresa: "));
    e.footer
        .AddExpression(
            {0, 0, 190, 6},
            [n](const RowView&) { return QStringLiteral("Total Vehículos Empresa: %1").arg(n->empresa); })
        .Bold();
    // The count prints with companies in use or not, unlike the header of the same group.
    e.footer.before_print = [](Band&, const RowView&) { return true; };
    // This child band exists for its hook alone: it clears the counter and returns false, so
    // nothing prints. Clearing in the footer's own before_print would come too early, since the
    // footer's text still has to read the count.
    e.footer.Child().before_print = [n](Band&, const RowView&) {
      n->empresa = 0;
      return false;
    };
    e.footer.Child().AddLabel({0, 0, 1, 1}, QString());
    // Added after the company group and so nested in it: the states are counted anew within each
    // company.
    Group& s = r.AddGroupByField("ESTADO_VEHI");
    s.repeat_header = true;
    s.header.height = 12;
    s.header
        .AddExpression({0, 0, 190, 6},
                       [](const RowView& f) {
                         return QStringLiteral("Estado: ") + TextoGrupoEstado(f.Text("ESTADO_VEHI"));
                       })
        .Bold();
    const std::pair<const char*, const char*> columnas[] = {{"CODIGO", "COD_UNIDAD"},
                                                            {"MATRICULA", "MATRICULA"},
                                                            {"MARCA", "S_MARCA"},
                                                            {"MODELO", "S_MODELO"},
                                                            {"TIPO VEHICULO", "S_TIPOVEHI"}};
    double x = 0;
    for (const auto& [titulo, campo] : columnas) {
      s.header.AddLabel({x, 6, 38, 6}, QString::fromUtf8(titulo)).Bold();
      r.Detail().AddDataText({x, 0, 38, 5}, QString::fromLatin1(campo));
      x += 38;
    }
    s.footer
        .AddExpression(
            {0, 0, 190, 6},
            [n](const RowView&) { return QStringLiteral("Total Vehículos Estado: %1").arg(n->estado); })
        .Bold();
    s.footer.Child().AddLabel({0, 0, 1, 1}, QString());
    // Same device as in the company footer: the count goes back to 0 only after the state's footer
    // has shown it.
    s.footer.Child().before_print = [n](Band&, const RowView&) {
      n->estado = 0;
      return false;
    };
    // Each vehicle adds one to all three counters. A company with 3 vehicles in service and 2
    // broken down shows 3 and 2 in the state footers and 5 in its own. The counts hold only if
    // this hook runs once per row.
    r.Detail().before_print = [n](Band&, const RowView&) {
      ++n->informe;
      ++n->estado;
      ++n->empresa;
      return true;
    };
    NotaListado(r.Detail(), {}, "OBSERVACIONES");
    // Reads the one counter that no footer clears, so it covers the whole report.
    r.Summary()
        .AddExpression({0, 0, 190, 6},
                       [n](const RowView&) { return QStringLiteral("TOTAL VEHÍCULOS: %1").arg(n->informe); })
        .Bold();
    return r.Prepare();
  });
}

// Lists income by company and vehicle on landscape pages, with amount, tax and total added up at
// three levels. It works like InformeVehiEstado: the detail adds, the footers read, and the bands
// under the footers clear.
PreparedReport InformeIngresos(const calc::CalcContext& ctx, const std::string& indice, const QDate& desde,
                               const QDate& hasta) {
  auto tabla = TablaInformeListado(ctx, "ListaIngresos", indice);
  const bool empresas = ctx.Config().Empre_Activa;
  return SobreTablaListado(*tabla, [&](RowSource& filas) {
    Report r;
    r.SetSource(&filas);
    r.page.orientation = QPageLayout::Landscape;
    CabeceraListado(ctx, r, QStringLiteral("Ingresos"));
    r.PageHeader()
        .AddLabel({0, 18, 270, 6}, TextoPeriodoIngresos(desde, hasta))
        .Named("QrlEncabezado")
        .Bold();
    // The period line ends at 24, so the header is set to 25 to hold it.
    r.PageHeader().height = 25;
    struct TSumas {
      double importe = 0, impuestos = 0, total = 0;
      // A null field adds 0. The total is summed from its own field, not worked out from amount
      // plus tax.
      void Sumar(const RowView& f) {
        importe += f.Value("PRECIO").toDouble();
        impuestos += f.Value("IMPUESTOS").toDouble();
        total += f.Value("TOTAL").toDouble();
      }
    };
    struct TTodas {
      TSumas vehiculo, empresa, informe;
    };
    // The hooks and expressions share ownership of the sums, as they run only when the report is
    // prepared, after the code that sets them up.
    auto s = std::make_shared<TTodas>();
    r.before_print = [s](Report&) { *s = {}; };
    // Left edges of the six columns, used by titles, rows and footers alike: three amounts first,
    // then client, route and date.
    const double xs[] = {0, 30, 60, 90, 160, 240};
    // Builds a footer of three sums and a caption. `sumas` returns a reference when called, so
    // each expression reads the sum as it stands at print time; passing the values here would
    // print zeros. `xs` is used only while building, so holding it by reference is enough.
    auto pie = [&xs](Band& banda, const QString& texto, std::function<TSumas&()> sumas) {
      banda
          .AddExpression({xs[0], 0, 28, 6},
                         [sumas](const RowView&) { return common::FormatearImporte(sumas().importe); })
          .Bold()
          .Align(kDerechaListados);
      banda
          .AddExpression({xs[1], 0, 28, 6},
                         [sumas](const RowView&) { return common::FormatearImporte(sumas().impuestos); })
          .Bold()
          .Align(kDerechaListados);
      banda
          .AddExpression({xs[2], 0, 28, 6},
                         [sumas](const RowView&) { return common::FormatearImporte(sumas().total); })
          .Bold()
          .Align(kDerechaListados);
      banda.AddLabel({xs[3], 0, 70, 6}, texto).Bold();
    };
    Group& e = GrupoEmpresaListado(r, "S_EMPRESA", empresas, QStringLiteral("Empresa: "));
    pie(e.footer, QStringLiteral("Totales Empresa"), [s]() -> TSumas& { return s->empresa; });
    e.footer.Child().AddLabel({0, 0, 1, 1}, QString());
    // Clears the company's sums after its footer has printed them, and prints nothing itself.
    e.footer.Child().before_print = [s](Band&, const RowView&) {
      s->empresa = {};
      return false;
    };
    Group& v = r.AddGroupByField("S_MATRICULA");
    v.header.height = 12;
    const catalogos::TDatoInforme datos[] = {{0, 0, "Código:", "COD_UNIDAD", 25},
                                             {45, 0, "Tipo", "S_TIPOVEHI", 50},
                                             {115, 0, "Matrícula:", "S_MATRICULA", 25},
                                             {160, 0, "Marca:", "S_MARCA", 35},
                                             {215, 0, "Modelo:", "S_MODELO", 40}};
    catalogos::AnadirDatos(v.header, datos, 18, 30);
    const char* titulos[] = {"IMPORTE", "IMPUESTOS", "TOTAL", "CLIENTE", "ITINERARIO", "FECHA"};
    // The first three titles are narrow and aligned right to stand over the amounts; the rest are
    // wide and aligned left over their texts.
    for (int i = 0; i < 6; ++i) {
      v.header.AddLabel({xs[i], 6, i < 3 ? 28.0 : 70.0, 6}, titulos[i])
          .Bold()
          .Align(i < 3 ? kDerechaListados : Qt::AlignLeft | Qt::AlignVCenter);
    }
    pie(v.footer, QStringLiteral("Totales Vehículo"), [s]() -> TSumas& { return s->vehiculo; });
    v.footer.Child().AddLabel({0, 0, 1, 1}, QString());
    // The vehicle's sums start again here; those of the company and the report run on.
    v.footer.Child().before_print = [s](Band&, const RowView&) {
      s->vehiculo = {};
      return false;
    };
    Band& d = r.Detail();
    const char* importes[] = {"PRECIO", "IMPUESTOS", "TOTAL"};
    for (int i = 0; i < 3; ++i) {
      // The field name is copied into the lambda, because `i` will have moved on when it runs. A
      // null amount prints blank here, though it adds 0 to the sums.
      d.AddExpression({xs[i], 0, 28, 5}, [campo = importes[i]](const RowView& f) {
         return ImporteListado(f, campo);
       }).Align(kDerechaListados);
    }
    d.AddDataText({xs[3], 0, 68, 5}, "S_CLIENTE");
    d.AddDataText({xs[4], 0, 78, 5}, "S_ITINERARIO");
    catalogos::AddCampo(d, {xs[5], 0, 30, 5}, "FECHA");
    // Adds the row to the three levels at once: a row of 100, 21 and 121 raises vehicle, company
    // and report by those figures, so no footer depends on the sums of another.
    d.before_print = [s](Band&, const RowView& f) {
      s->vehiculo.Sumar(f);
      s->empresa.Sumar(f);
      s->informe.Sumar(f);
      return true;
    };
    NotaListado(d, {}, "NOTAS", 270);
    pie(r.Summary(), QStringLiteral("Importe Total"), [s]() -> TSumas& { return s->informe; });
    // Replaces the text of the page footer's first element, so the footer must already have one
    // when this line runs.
    r.PageFooter().Elements().front().text = QStringLiteral("Ingresos");
    return r.Prepare();
  });
}

}  // namespace vehreports

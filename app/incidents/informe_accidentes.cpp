/*
 * Prints accidents, live or from history, in two stages. LlenarLista first copies the chosen
 * accidents, sorted, into the workstation table ListaAccidentes together with the texts of their
 * vehicles; InformeAccidentes then lays out the report over that table and names the tables
 * holding the lines of each accident. The table is the only link between the stages, so it must be
 * filled before the report is built, and with the same choice of live or history. The Generar
 * functions keep that order and stop with a message when no row was staged.
 */
#include "app/incidents/informe_accidentes.h"

#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/incidents/historico_incidencias.h"
#include "app/incidents/imagenes_accidente.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/filas_por_vehiculo.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_query.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace incidencias {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;
using platform::report::Band;
using platform::report::RowView;

namespace {

// The column each order of the accidents page sorts by.
const std::map<QString, const char*>& ColumnasOrdenAcci() {
  static const std::map<QString, const char*> columnas = {
      {QStringLiteral("Orden_Fecha"), "FECHA"},          {QStringLiteral("Orden_Conductor"), "S_CONDUCTOR"},
      {QStringLiteral("Orden_Km"), "KILOMETROS"},        {QStringLiteral("Orden_Horas"), "HORAS"},
      {QStringLiteral("Orden_Factura"), "FACTURA"},      {QStringLiteral("Orden_Taller"), "S_TALLER"}};
  return columnas;
}

// One accident while it is being sorted. secuencia is its position when visited, which both breaks
// ties and leads back to its record through lugares.
struct TFilaListaAcci {
  QString empresa, matricula;
  engine::TValue orden;
  int secuencia = 0;
  int vehiculo = 0, accidente = 0, clave = 0;
};

// No value first, then numbers by value and texts by their bytes.
bool AntesValor(const engine::TValue& a, const engine::TValue& b) {
  // Two nulls give false both ways and so count as equal, which the sort needs for a consistent
  // order.
  if (a.IsNull() || b.IsNull()) return a.IsNull() && !b.IsNull();
  auto numero = [](const engine::TValue& v) {
    switch (v.GetKind()) {
      case engine::TValue::Kind::Integer: return static_cast<double>(v.Integer());
      case engine::TValue::Kind::Float: return v.Float();
      case engine::TValue::Kind::Boolean: return v.Boolean() ? 1.0 : 0.0;
      // Other kinds count as 0, so two of them tie and the visiting order decides.
      default: return 0.0;
    }
  };
  if (a.GetKind() == engine::TValue::Kind::String && b.GetKind() == engine::TValue::Kind::String) {
    return a.String() < b.String();
  }
  return numero(a) < numero(b);
}

void CabeceraVehiculoAcci(Band& b) {
  const catalogos::TDatoInforme datos[] = {{0, 1, "Código:", "COD_UNIDAD", 25},
                                           {50, 1, "Matrícula:", "S_MATRICULA", 30},
                                           {105, 1, "Marca:", "S_MARCA", 40},
                                           {165, 1, "Modelo:", "S_MODELO", 40},
                                           {225, 1, "Tipo:", "TIPO_VEHI", 45}};
  catalogos::AnadirDatos(b, datos, 20, 20);
  b.AddLine({0, 7.5, 277, 7.5});
  b.height = 9;
}

// A section chained under `padre`: its title and the texts of `campos`
// side by side. While they (and `tambien`) are all empty it takes no room
// and shows nothing, and the sections after it still print.
Band& SeccionTextos(Band& padre, const char* titulo, std::vector<QString> campos, std::vector<QString> tambien) {
  constexpr double kAlto = 10;
  Band& b = padre.Child();
  b.AddLabel({0, 0, 120, 5}, QString::fromUtf8(titulo)).Bold();
  // The line is shared equally: two texts get 138.5 each, printed 136.5 wide to leave a gap of 2;
  // a single one gets 275.
  const double ancho = 277.0 / static_cast<double>(campos.size());
  for (std::size_t i = 0; i < campos.size(); ++i) {
    b.AddDataText({static_cast<double>(i) * ancho, 5, ancho - 2, 5}, campos[i]).Stretch();
  }
  b.height = kAlto;
  // Done after the boxes are laid out, so the extra fields are only tested for content and neither
  // take width nor print.
  campos.insert(campos.end(), tambien.begin(), tambien.end());
  // campos is captured by value because the callback runs while printing, long after this function
  // has returned.
  b.before_print = [campos](Band& banda, const RowView& fila) {
    const bool hay = std::any_of(campos.begin(), campos.end(),
                                 [&fila](const QString& c) { return !fila.Text(c).trimmed().isEmpty(); });
    // Both the elements and the height are set on each row, whichever way the test goes; otherwise
    // a section hidden for one accident would stay hidden for the next.
    for (platform::report::Element& e : banda.Elements()) e.enabled = hay;
    banda.height = hay ? kAlto : 0;
    return true;
  };
  return b;
}

// The accident's pictures side by side, each the settings' size (pixels,
// a quarter of the line at most) and read from its file when that file is
// there and fit to show; a missing one leaves its place empty. The band
// prints only when the accident names a picture.
void BandaImagenes(Band& padre, const app::shell::TConfig& config) {
  constexpr double kHueco = 2;
  // A quarter of the line less the gap: 277 / 4 - 2 = 67.25. A wider setting is cut to this, so
  // the four places always fit side by side.
  const double maximo = 277.0 / kImagenesAccidente - kHueco;
  const double ancho =
      std::min(platform::report::PixelsToMm(config.W_Foto_Acci > 0 ? config.W_Foto_Acci : 240), maximo);
  // A setting of zero or less means none was given and takes the default; the height is also
  // limited to 120.
  const double alto = std::min(platform::report::PixelsToMm(config.H_Foto_Acci > 0 ? config.H_Foto_Acci : 180), 120.0);
  Band& b = padre.Child();
  for (int i = 0; i < kImagenesAccidente; ++i) {
    // The places start empty because the files depend on the row being printed. The callback finds
    // them by these names, so both must change together.
    b.AddImage({i * (ancho + kHueco), 1, ancho, alto}, QImage()).Named(QStringLiteral("QRImagen%1").arg(i + 1));
  }
  b.height = alto + 2;
  // Read at twice the place's size: sharp on paper, small in memory.
  const QSize pixeles(static_cast<int>(ancho * 2 * 96 / 25.4), static_cast<int>(alto * 2 * 96 / 25.4));
  // The pixel size is captured by value for use at print time. For a place of 60 by 45 mm it is 60
  // * 2 * 96 / 25.4 = 453 by 340 pixels, decimals dropped.
  b.before_print = [pixeles](Band& banda, const RowView& fila) {
    bool alguna = false;
    for (int i = 1; i <= kImagenesAccidente; ++i) {
      const QString ruta = fila.Text(QStringLiteral("IMAGEN%1").arg(i)).trimmed();
      platform::report::Element* e = banda.Find(QStringLiteral("QRImagen%1").arg(i));
      // Cleared before any test, since the paths that continue would otherwise leave the picture
      // of the previous accident in place.
      e->image = QImage();
      if (ruta.isEmpty()) continue;
      // Set before the file is checked: a named picture that cannot be shown still makes the band
      // print, with its place empty.
      alguna = true;
      if (!ComprobarImagenAccidente(ruta).isEmpty()) continue;
      QImageReader lector(ruta);
      const QSize propio = lector.size();
      // Only larger pictures are scaled, and before decoding, so the full image need not be kept:
      // 4000 by 3000 for a place of 453 by 340 is read as 453 by 340. Smaller ones are read as
      // they are.
      if (propio.width() > pixeles.width() || propio.height() > pixeles.height()) {
        lector.setScaledSize(propio.scaled(pixeles, Qt::KeepAspectRatio));
      }
      e->image = lector.read();
    }
    return alguna;
  };
}

// Lays out the body of one accident. Each section is chained under the one before it, so the
// nesting of the calls is the printing order; a new section must be passed on as the parent of the
// next.
void BandaAccidente(Band& d, const app::shell::TConfig& config) {
  const catalogos::TDatoInforme datos[] = {{0, 0, "Fecha:", "FECHA", 25},
                                           {55, 0, "Conductor:", "S_CONDUCTOR", 60},
                                           {150, 0, "Kilómetros:", "KILOMETROS", 25},
                                           {210, 0, "Horas:", "HORAS", 25},
                                           {0, 5, "Taller:", "S_TALLER", 60},
                                           {105, 5, "Fecha Entra:", "ENTRA_TALLER", 22},
                                           {150, 5, "Fecha Sale:", "SALE_TALLER", 22},
                                           {210, 5, "Días Taller:", "DIAS_TALLER", 15},
                                           {0, 10, "Contrario:", "MATRICULA_CON", 25},
                                           {55, 10, "Aseguradora:", "SEGURO_CON", 60},
                                           {150, 10, "Póliza:", "POLIZA_CON", 30},
                                           {210, 10, "Factura:", "FACTURA", 30}};
  catalogos::AnadirDatos(d, datos, 22, 22);
  d.height = 16;
  Band& descripcion = SeccionTextos(d, "Descripción del Accidente", {"DESCRIPCION"}, {});
  Band& conductor = SeccionTextos(descripcion, "Datos del Conductor", {"DATOS_CONDUCTOR", "DATOS_CONDUC_CON"}, {});
  Band& danos = SeccionTextos(conductor, "Daños ocasionados", {"DANOS_PRO", "DANOS_AJE"}, {});
  Band& notas = SeccionTextos(danos, "Notas", {"OBSERVACIONES"}, {"MATERIALES"});
  BandaImagenes(notas, config);
}

// The footer of an accident or of a vehicle's accidents: the workshop days,
// the hours of labour and of external work, the four totals and their sum
// under `total`.
void PieTotalesAccidente(Band& b, const kit::TTotalesDocumento& t, const char* total) {
  // A caption with a function giving its figure. The figure is asked for while printing, because
  // the totals are not yet known when the band is laid out.
  struct TCifra {
    const char* etiqueta;  // UTF-8
    std::function<double()> valor;
  };
  // The functions refer to t and do not copy it, so t must stay alive until the report has
  // printed.
  const TCifra cifras[] = {{"Total Días Taller", [&t] { return t.Dias; }},
                           {"Total Horas", [&t] { return t.Horas(); }},
                           {"Total Mano de Obra", [&t] { return t.Totales.ManoObra.Total; }},
                           {"Total Materiales", [&t] { return t.Totales.Materiales.Total; }},
                           {"Total M.O. Rep. Ext.", [&t] { return t.Totales.ExtManoObra.Total; }},
                           {"Total Mat. Rep. Ext.", [&t] { return t.Totales.ExtMateriales.Total; }},
                           {total, [&t] { return t.Totales.Total(); }}};
  // Seven figures of 39.5 take 276.5, just inside the line of 277; another figure needs a narrower
  // width.
  constexpr double kAncho = 39.5;
  double x = 0;
  for (const TCifra& c : cifras) {
    b.AddLabel({x, 1, kAncho, 4}, QString::fromUtf8(c.etiqueta)).Bold().PointSize(7).Align(Qt::AlignHCenter);
    // The function is copied out of cifras, which is local and gone when the expression is
    // evaluated.
    b.AddExpression({x, 5, kAncho, 5}, [valor = c.valor](const RowView&) { return common::FormatearImporte(valor()); })
        .Bold()
        .PointSize(8)
        .Align(Qt::AlignHCenter | Qt::AlignVCenter);
    x += kAncho;
  }
  b.AddLine({0, 0.5, 277, 0.5});
  b.height = 11;
}

}  // namespace

namespace {

// Where the staged rows come from: the live tables or their history.
struct TFuenteListaAcci {
  const char* vehiculos;      // Matriculas / HistoMatriculas
  const char* codigo;         // the vehicle's code there
  const char* accidentes;     // Accidentes / HistoAccidentes
  const char* clave;          // the accident's code its lines carry
};

const TFuenteListaAcci kFuenteViva = {"Matriculas", "CODIGO", "Accidentes", "CODIGO"};
// In history the code that the lines carry is COD_ACCIDENTE and not the record's own CODIGO; in
// the live tables the two are the same field.
const TFuenteListaAcci kFuenteHisto = {"HistoMatriculas", "COD_MATRI", "HistoAccidentes", "COD_ACCIDENTE"};

// A chosen vehicle's texts as the staged rows carry them.
struct TVehiculoListaAcci {
  QString empresa, matricula, unidad, marca, modelo, tipo;
};

// Refills ListaAccidentes and returns the number of rows staged, 0 when no vehicle or no accident
// matches. vehiculos is the condition on the vehicles table, empty for no limit. The steps depend
// on each other: vehicles first, then their accidents, then the sort, and only then the writing.
int LlenarLista(const calc::CalcContext& ctx, const TFuenteListaAcci& fuente, const std::string& vehiculos,
                const TCriteriosInformeAccidentes& c, const QString& orden) {
  calc::TTabla lista(ctx, TBase::Local, "ListaAccidentes");
  // Emptied before any early return, so rows of a previous report can never be printed as the
  // result of this one.
  lista->EmptyTable();
  const auto columna = ColumnasOrdenAcci().find(orden);
  const char* campo_orden = columna == ColumnasOrdenAcci().end() ? nullptr : columna->second;
  // The chosen vehicles, each once (a vehicle without its code would take
  // every vehicle's accidents), with the texts their rows carry.
  TConsulta q1(ctx, TBase::Principal,
               {std::string("Select ") + fuente.codigo +
                    ", Matricula, S_Empresa, Cod_Unidad, S_Marca, S_Modelo, S_TipoVehi Into Memory BdTabla",
                std::string("from ") + fuente.vehiculos + " " + vehiculos});
  std::vector<int> codigos;
  std::unordered_map<int, TVehiculoListaAcci> datos;
  for (q1.Abrir(); !q1.q().Eof(); q1.q().Next()) {
    const int codigo = Entero(q1.Campo(fuente.codigo));
    // The vehicle's first row wins when a code comes back twice.
    if (codigo <= 0 || datos.count(codigo) > 0) continue;
    codigos.push_back(codigo);
    datos[codigo] = {calc::Texto(q1.Campo("S_EMPRESA")),  calc::Texto(q1.Campo("MATRICULA")),
                     calc::Texto(q1.Campo("COD_UNIDAD")), calc::Texto(q1.Campo("S_MARCA")),
                     calc::Texto(q1.Campo("S_MODELO")),   calc::Texto(q1.Campo("S_TIPOVEHI"))};
  }
  kit::TFilasPorVehiculo porVehiculo(codigos);
  if (porVehiculo.Vacio()) return 0;
  // One accident asked for: that accident, whatever criteria are typed.
  TCriteriosHisto criterios;
  // With one accident asked for, criterios keeps its defaults, so a date or workshop typed in the
  // window cannot hide that accident.
  if (c.Accidente <= 0) {
    criterios.Taller = c.Taller;
    criterios.Desde = c.Desde;
    criterios.Hasta = c.Hasta;
    criterios.Otros[kConductor] = c.Conductor;
  }
  // Every chosen vehicle's accidents in one query (one vehicle's alone).
  std::string condicion = CondicionAccidentes(porVehiculo.Unico(), criterios);
  // The accident joins the vehicle limit when there is one: vehicle 7 and accident 15 give Where
  // Matricula = 7 and Codigo = 15. When condicion is empty it opens the Where itself.
  if (c.Accidente > 0) {
    condicion +=
        (condicion.empty() ? " Where " : " and ") + std::string("Codigo = ") + std::to_string(c.Accidente);
  }
  TConsulta q2(ctx, TBase::Principal,
               {"Select * Into Memory DbAcciLista", std::string("from ") + fuente.accidentes + condicion,
                "Order By Codigo"});
  engine::TEngineQuery& a = q2.Abrir();
  // A first pass only notes which record belongs to which vehicle; Recorrer then goes back over
  // the same open result, so it must not be closed in between.
  for (; !a.Eof(); a.Next()) porVehiculo.Anotar(Entero(a.FieldByName("MATRICULA")), a);
  std::vector<TFilaListaAcci> filas;
  // Indexed by secuencia and never sorted. The third row visited has secuencia 2, and lugares[2]
  // still gives its record number after the sort has moved it to the front.
  std::vector<std::int64_t> lugares;  // each row's place in the result
  porVehiculo.Recorrer(a, [&] {
    TFilaListaAcci f;
    f.vehiculo = Entero(a.FieldByName("MATRICULA"));
    // at throws for a code that is not in datos, so this relies on Recorrer visiting only
    // accidents of the chosen vehicles.
    const TVehiculoListaAcci& v = datos.at(f.vehiculo);
    f.empresa = v.empresa;
    f.matricula = v.matricula;
    f.secuencia = static_cast<int>(filas.size());
    // Stays null when the order is unknown, which makes the rows of a vehicle tie.
    if (campo_orden) f.orden = a.FieldByName(campo_orden).Value();
    f.accidente = Entero(a.FieldByName("CODIGO"));
    // Read through the source's field name, since this is the code that links the accident to its
    // labour, material and external-work lines.
    f.clave = Entero(a.FieldByName(fuente.clave));
    filas.push_back(std::move(f));
    lugares.push_back(a.RecNo());
  });
  // By company, vehicle, then the page's order: a vehicle prints as one group.
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaListaAcci& x, const TFilaListaAcci& y) {
    if (x.empresa != y.empresa) return x.empresa < y.empresa;
    if (x.matricula != y.matricula) return x.matricula < y.matricula;
    // Asked both ways because AntesValor only says which is less; when neither is, the values are
    // equal and the visiting order decides.
    if (AntesValor(x.orden, y.orden)) return true;
    if (AntesValor(y.orden, x.orden)) return false;
    return x.secuencia < y.secuencia;
  });
  // The rows go in in one transaction of the workstation's database.
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  for (const TFilaListaAcci& f : filas) {
    // The rows are written in sorted order, so the cursor has to jump back to the record of each
    // one before its fields are copied.
    a.SetRecNo(lugares[static_cast<std::size_t>(f.secuencia)]);
    const TVehiculoListaAcci& v = datos.at(f.vehiculo);
    lista->Append();
    // Copies the fields both tables share. The names listed are left out: vehicle fields among
    // them are written below from datos, so a copied value must not take their place.
    calc::CopiarCamposIguales(
        a, lista.t(),
        {"CODIGO", "MATRICULA", "S_MATRICULA", "EMPRESA", "COD_UNIDAD", "S_MARCA", "S_MODELO", "TIPO_VEHI",
         "fPrueba", "MATERIALES", "CAMINO", "ANVERSO", "REVERSO"});
    auto texto = [&](const char* campo, const QString& valor) { lista.Campo(campo).SetAsString(calc::Ansi(valor)); };
    lista.Campo("MATRICULA").SetAsInteger(f.vehiculo);
    // The texts are cut to a fixed length before being stored: a company name of 35 characters
    // keeps its first 30. The sort above used the full text.
    texto("S_MATRICULA", v.matricula.left(12));
    texto("EMPRESA", v.empresa.left(30));
    texto("COD_UNIDAD", v.unidad.left(10));
    texto("S_MARCA", v.marca.left(20));
    texto("S_MODELO", v.modelo.left(20));
    texto("TIPO_VEHI", v.tipo.left(30));
    texto("PROPIETARIO", calc::Texto(a.FieldByName("PROPIETARIO_CON")).left(40));
    // The report takes its document key from this field, so it must hold the code the lines carry
    // and not always CODIGO.
    lista.Campo("COD_ACCIDENTE").SetAsInteger(f.clave);
    lista->Post();
  }
  // An exception before this point leaves the new rows unconfirmed. The emptying of the table came
  // before the transaction and is not part of it.
  unidad.Confirmar();
  return static_cast<int>(filas.size());
}

}  // namespace

// Live accidents: the vehicles come from the shared report criteria, either the given one alone or
// those of the vehicle list.
int LlenarListaAccidentes(const calc::CalcContext& ctx, const TCriteriosInformeAccidentes& c, int vehiculo,
                          const QString& orden) {
  const QString vehiculos = kit::CondicionMatriculas(kit::CriteriosInforme(ctx, c.SoloUno, vehiculo));
  return LlenarLista(ctx, kFuenteViva, vehiculos.toStdString(), c, orden);
}

int LlenarListaHistoAccidentes(const calc::CalcContext& ctx, const TCriteriosInformeAccidentes& c, int codMatri,
                               const QString& orden) {
  // One vehicle was asked for but none given: without this test the query would look for vehicle
  // 0. The table is emptied here because LlenarLista, which normally does it, is not reached.
  if (c.SoloUno && codMatri <= 0) {
    calc::TTabla(ctx, TBase::Local, "ListaAccidentes")->EmptyTable();
    return 0;
  }
  // No condition means every vehicle in HistoMatriculas.
  const std::string vehiculos = c.SoloUno ? "Where Cod_Matri = " + std::to_string(codMatri) : std::string();
  return LlenarLista(ctx, kFuenteHisto, vehiculos, c, orden);
}

// Builds the report over rows already staged and reads no criteria itself. historico must match
// the source the rows came from, because it chooses the line tables that COD_ACCIDENTE is looked
// up in.
kit::TInformeLineas InformeAccidentes(const calc::CalcContext& ctx, bool historico) {
  const QString titulo =
      historico ? QStringLiteral("Listado Histórico de Accidentes") : QStringLiteral("Listado de Accidentes");
  kit::TOpcionesInformeLineas o;
  o.Titulo = titulo;
  o.Lista = "ListaAccidentes";
  o.CampoClave = QStringLiteral("COD_ACCIDENTE");
  // Names the vehicle field on both sides: MATRICULA in the staged rows and Matricula in the line
  // tables, so lines are matched by vehicle as well as by accident.
  o.CampoPropietario = QStringLiteral("MATRICULA");
  o.CampoPropietarioLinea = QStringLiteral("Matricula");
  o.CampoEmpresa = QStringLiteral("EMPRESA");
  o.CampoGrupo = QStringLiteral("S_MATRICULA");
  o.TablaManoObra = historico ? "HistoHorRepAcci" : "HorasRepAccidentes";
  o.TablaMateriales = historico ? "HistoRepuAcci" : "RepuAccidentes";
  o.TablaTrabajoExterno = historico ? "HistoRepExtAcci" : "RepExternaAcci";
  o.PieEmpresaTextos = {QStringLiteral("Totales Empresa"), QStringLiteral("Total Empresa:")};
  o.PieInforme = {QStringLiteral("Totales"), QStringLiteral("Total:")};
  const app::shell::TConfig& config = ctx.Config();
  const QImage logo = catalogos::LogoInstalacion(ctx);
  // Captures logo by reference, and logo is local, so this callback is valid only while
  // InformeLineas runs below; it must not be kept for later.
  o.Cabecera = [&config, &logo, titulo](platform::report::Report& r) {
    catalogos::CabeceraCatalogo(r, config, titulo, logo);
    r.PageHeader().AddLabel({177, 0, 100, 6}, config.Usuario).Align(Qt::AlignRight | Qt::AlignVCenter);
  };
  o.CabeceraGrupo = CabeceraVehiculoAcci;
  o.Documento = [&config](Band& d) { BandaAccidente(d, config); };
  o.PieDocumento = [](Band& b, const kit::TTotalesDocumento& t) { PieTotalesAccidente(b, t, "Total Accidente:"); };
  // The same footer serves the vehicle group; only the totals passed in and the caption of their
  // sum differ.
  o.PieGrupoDocumento = [](Band& b, const kit::TTotalesDocumento& t) {
    PieTotalesAccidente(b, t, "Total Vehículo:");
  };
  return kit::InformeLineas(ctx, o, QString());
}

// Returns no report when nothing was staged, after telling the user, so the caller must test the
// result before printing.
std::optional<kit::TInformeLineas> GenerarInformeAccidentes(const calc::CalcContext& ctx,
                                                            const TCriteriosInformeAccidentes& c, int vehiculo,
                                                            const QString& orden) {
  if (LlenarListaAccidentes(ctx, c, vehiculo, orden) < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No existen datos para confeccionar el informe"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  return InformeAccidentes(ctx, false);
}

std::optional<kit::TInformeLineas> GenerarInformeHistoAccidentes(const calc::CalcContext& ctx,
                                                                 const TCriteriosInformeAccidentes& c, int codMatri,
                                                                 const QString& orden) {
  if (LlenarListaHistoAccidentes(ctx, c, codMatri, orden) < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No existen datos para confeccionar el informe"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  // true goes with the history filling above; the live line tables would not match these codes.
  return InformeAccidentes(ctx, true);
}

}  // namespace incidencias

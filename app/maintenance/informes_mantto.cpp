#include "app/maintenance/informes_mantto.h"

#include <functional>
#include <map>
#include <span>

#include "app/calc/calc_datos.h"
#include "app/calc/tipos_importe.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/lists/texto_filtro.h"
#include "app/shell/estado_programa.h"
#include "common/controles_fecha.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"

namespace mantto {

using platform::report::Band;
using platform::report::RowSource;
using platform::report::RowView;

TTotalesCoste& TTotalesCoste::operator+=(const TTotalesCoste& o) {
  Horas += o.Horas;
  Importe += o.Importe;
  Descuento += o.Descuento;
  Base += o.Base;
  Impuestos += o.Impuestos;
  Total += o.Total;
  return *this;
}

TTotalesInformeMantto& TTotalesInformeMantto::operator+=(const TTotalesInformeMantto& o) {
  ManoObra += o.ManoObra;
  Materiales += o.Materiales;
  ExtManoObra += o.ExtManoObra;
  ExtMateriales += o.ExtMateriales;
  return *this;
}

TOpcionesInformeMantto OpcionesInformeMantto(const TCriteriosListaMantto& c, bool listaTareas) {
  TOpcionesInformeMantto o;
  o.Titulo = (QStringLiteral("Tareas de Mantenimiento") + c.TituloOrden).left(83);
  o.TituloNotas = listaTareas ? QStringLiteral("Observaciones") : QStringLiteral("Notas");
  o.CabeceraEmpresa = listaTareas || !c.SoloUno;
  o.PieEmpresa = !c.SoloUno;
  o.ManoObra = c.ManoObra;
  o.Materiales = c.Materiales;
  return o;
}

namespace {

QString N2(double v) { return common::FormatearImporte(v); }
double Num(const RowView& v, const char* campo) { return v.Value(QString::fromLatin1(campo)).toDouble(); }
QString Fecha(const RowView& v, const char* campo) {
  return common::TextoFecha(v.Value(QString::fromLatin1(campo)).toDate());
}

// A line table's rows of the record being printed: none while its section
// is off or for a row without a vehicle code (equipment records).
class TLineasRegistro final : public RowSource {
 public:
  TLineasRegistro(engine::TEngineTable& tabla, bool activa) : tabla_(tabla), filas_(tabla), activa_(activa) {}

  void Registro(const RowView& registro) {
    const QVariant vehiculo = registro.Value(QStringLiteral("MATRICULA"));
    vacia_ = !activa_ || !vehiculo.isValid() || vehiculo.toInt() <= 0;
    if (vacia_) return;
    app::lists::AplicarFiltro(tabla_, QStringLiteral("Matricula = %1 and Cod_Mantto = %2")
                                          .arg(vehiculo.toInt())
                                          .arg(registro.Value(QStringLiteral("COD_MANTTO")).toInt()),
                              app::lists::kNinguno);
  }

  QStringList FieldNames() const override { return filas_.FieldNames(); }
  void First() override {
    if (!vacia_) filas_.First();
  }
  void Next() override { filas_.Next(); }
  bool Eof() const override { return vacia_ || filas_.Eof(); }
  QVariant Value(const QString& field) const override { return filas_.Value(field); }
  QString Text(const QString& field) const override { return filas_.Text(field); }

 private:
  engine::TEngineTable& tabla_;
  platform::binding::TDataSetRows filas_;
  bool activa_;
  bool vacia_ = true;
};

// Consecutive rows [inicio, inicio + cuantas) of a source.
class TTramo final : public RowSource {
 public:
  TTramo(RowSource& origen, int inicio, int cuantas) : origen_(origen), inicio_(inicio), cuantas_(cuantas) {}
  QStringList FieldNames() const override { return origen_.FieldNames(); }
  void First() override {
    origen_.First();
    for (int i = 0; i < inicio_ && !origen_.Eof(); ++i) origen_.Next();
    leidas_ = 0;
  }
  void Next() override {
    origen_.Next();
    ++leidas_;
  }
  bool Eof() const override { return leidas_ >= cuantas_ || origen_.Eof(); }
  QVariant Value(const QString& field) const override { return origen_.Value(field); }
  QString Text(const QString& field) const override { return origen_.Text(field); }

 private:
  RowSource& origen_;
  int inicio_, cuantas_;
  int leidas_ = 0;
};

// A column of a line section: title, width (mm) and the text of a line.
struct TColumna {
  const char* titulo;  // UTF-8
  double ancho;
  std::function<QString(const RowView&)> texto;
  bool numero = true;
};

void AnadirColumnas(platform::report::SubDetail& s, std::span<const TColumna> columnas, double tamano) {
  double x = 0;
  for (const TColumna& c : columnas) {
    const Qt::Alignment a = (c.numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    s.header.AddLabel({x, 5, c.ancho, 5}, QString::fromUtf8(c.titulo)).Bold().PointSize(tamano).Align(a);
    s.detail.AddExpression({x, 0, c.ancho, 5}, c.texto).PointSize(tamano).Align(a);
    x += c.ancho;
  }
  s.header.height = 10;
  s.detail.height = 5;
}

// The line's notes under it, only when there are any.
void NotasLinea(Band& detalle, const char* campo) {
  Band& notas = detalle.Child();
  notas.AddLabel({20, 0, 15, 5}, QStringLiteral("Notas:")).Bold();
  notas.AddDataText({35, 0, 240, 5}, QString::fromLatin1(campo)).Stretch();
  notas.before_print = [campo](Band&, const RowView& fila) {
    return !fila.Text(QString::fromLatin1(campo)).trimmed().isEmpty();
  };
}

std::function<QString(const RowView&)> Importe(const char* campo) {
  return [campo](const RowView& v) { return N2(Num(v, campo)); };
}
std::function<QString(const RowView&)> Texto(const char* campo) {
  return [campo](const RowView& v) { return v.Text(QString::fromLatin1(campo)); };
}

// The figures of a section total, as its footer prints them.
void AnadirSumas(Band& b, double x, const TTotalesCoste& t, bool horas, std::span<const double> anchos) {
  std::vector<std::function<double()>> valores;
  if (horas) valores.push_back([&t] { return t.Horas; });
  valores.push_back([&t] { return t.Importe; });
  valores.push_back([&t] { return t.Descuento; });
  valores.push_back([&t] { return t.Base; });
  valores.push_back([&t] { return t.Impuestos; });
  valores.push_back([&t] { return t.Total; });
  for (std::size_t i = 0; i < valores.size() && i < anchos.size(); ++i) {
    b.AddExpression({x, 0, anchos[i], 5}, [v = valores[i]](const RowView&) { return N2(v()); })
        .Bold()
        .Align(Qt::AlignRight | Qt::AlignVCenter);
    x += anchos[i];
  }
}

// The running totals of one report run.
struct TAcumulados {
  TTotalesInformeMantto Seccion, Vehiculo, Empresa, Informe;
  void Sumar(TTotalesCoste TTotalesInformeMantto::*parte, const TTotalesCoste& linea, bool horasAlVehiculo) {
    (Seccion.*parte) += linea;
    TTotalesCoste sinHoras = linea;
    sinHoras.Horas = 0;
    (Vehiculo.*parte) += horasAlVehiculo ? linea : sinHoras;
    (Empresa.*parte) += sinHoras;
    (Informe.*parte) += sinHoras;
  }
};

// A footer of totals: four columns (labour, materials, external labour,
// external materials) of caption and figure, then the overall line.
void PieTotales(Band& b, const char* titulo, const TTotalesInformeMantto& t, bool horas, const char* extTotalMo,
                const char* total) {
  b.AddLabel({0, 1, 80, 5}, QString::fromUtf8(titulo)).Bold();
  struct TFila {
    const char* etiqueta;
    const double* valor;
  };
  const TFila columnas[4][6] = {
      {{"Horas trabajo:", &t.ManoObra.Horas},
       {"Importe M. Obra", &t.ManoObra.Importe},
       {"Descuento M. Obra", &t.ManoObra.Descuento},
       {"Base Impon.  M. Obra", &t.ManoObra.Base},
       {"Impuestos M. Obra", &t.ManoObra.Impuestos},
       {"Total Mano de Obra", &t.ManoObra.Total}},
      {{nullptr, nullptr},
       {"Importe Materiales", &t.Materiales.Importe},
       {"Descuento Materiales", &t.Materiales.Descuento},
       {"Base Impo. Materiales", &t.Materiales.Base},
       {"Impuestos Materiales", &t.Materiales.Impuestos},
       {"Total Materiales", &t.Materiales.Total}},
      {{nullptr, nullptr},
       {"Trab.Ext. Importe MO", &t.ExtManoObra.Importe},
       {"Trab.Ext. Descto MO", &t.ExtManoObra.Descuento},
       {"Trab.Ext. Base Impo.MO", &t.ExtManoObra.Base},
       {"Trab. Ext. Impuestos MO", &t.ExtManoObra.Impuestos},
       {extTotalMo, &t.ExtManoObra.Total}},
      {{nullptr, nullptr},
       {"Trab.Ext. Importe Mat", &t.ExtMateriales.Importe},
       {"Trab.Ext. Descto Mat", &t.ExtMateriales.Descuento},
       {"Trab.Ext. Base Impo.Mat", &t.ExtMateriales.Base},
       {"Trab.Ext. Impuestos Mat", &t.ExtMateriales.Impuestos},
       {"Trab.Ext. Total Mat", &t.ExtMateriales.Total}},
  };
  for (int c = 0; c < 4; ++c) {
    for (int f = 0; f < 6; ++f) {
      const TFila& fila = columnas[c][f];
      if (fila.etiqueta == nullptr || (f == 0 && !horas)) continue;
      const double x = c * 69.0, y = 7 + f * 4.5;
      b.AddLabel({x, y, 42, 4.5}, QString::fromUtf8(fila.etiqueta)).PointSize(7);
      b.AddExpression({x + 42, y, 25, 4.5}, [v = fila.valor](const RowView&) { return N2(*v); })
          .PointSize(7)
          .Align(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  b.AddLabel({207, 35, 42, 5}, QString::fromUtf8(total)).Bold();
  b.AddExpression({249, 35, 25, 5}, [&t](const RowView&) { return N2(t.Total()); })
      .Bold()
      .Align(Qt::AlignRight | Qt::AlignVCenter);
  b.height = 42;
}

class TConstructor {
 public:
  TConstructor(const calc::CalcContext& ctx, const TOpcionesInformeMantto& o)
      : ctx_(ctx),
        o_(o),
        manoObra_(ctx, calc::TBase::Principal, o.TablaManoObra),
        materiales_(ctx, calc::TBase::Principal, o.TablaMateriales),
        externos_(ctx, calc::TBase::Principal, o.TablaTrabajoExterno),
        tareas_(ctx, calc::TBase::Local, "ListaTarMttoReali"),
        otras_(ctx, calc::TBase::Local, "ListaOTMttoReali"),
        logo_(catalogos::LogoInstalacion(ctx)) {}

  TInformeMantto Imprimir(engine::TEngineTable& lista) {
    // The company runs in the printing order: with the heading each starts
    // its own page.
    std::vector<std::pair<int, int>> tramos;
    int fila = 0;
    QString anterior;
    for (lista.First(); !lista.Eof(); lista.Next(), ++fila) {
      const QString empresa = calc::Texto(lista.FieldByName("EMPRESA"));
      if (tramos.empty() || (o_.CabeceraEmpresa && empresa != anterior)) tramos.push_back({fila, 0});
      ++tramos.back().second;
      anterior = empresa;
    }
    if (tramos.empty()) tramos.push_back({0, 0});
    platform::binding::TDataSetRows todas(lista);
    TInformeMantto informe;
    for (std::size_t i = 0; i < tramos.size(); ++i) {
      TTramo filas(todas, tramos[i].first, tramos[i].second);
      platform::report::PreparedReport parte = Parte(filas, i + 1 == tramos.size());
      if (informe.Paginas.pages.empty()) {
        informe.Paginas = std::move(parte);
        continue;
      }
      for (platform::report::PreparedPage& pagina : parte.pages) {
        for (platform::report::DrawItem& item : pagina.items) {
          if (item.type == platform::report::DrawItem::Type::PageNumber) item.page_number = informe.Paginas.PageCount() + 1;
        }
        informe.Paginas.pages.push_back(std::move(pagina));
      }
    }
    informe.Pies = std::move(pies_);
    return informe;
  }

 private:
  double Tipo(bool impuesto, const RowView& v, const char* campo) {
    const int codigo = v.Value(QString::fromLatin1(campo)).toInt();
    auto& cache = impuesto ? impuestos_ : descuentos_;
    auto it = cache.find(codigo);
    if (it == cache.end()) {
      it = cache.emplace(codigo, impuesto ? calc::PorcentajeImpuesto(ctx_, codigo)
                                          : calc::PorcentajeDescuento(ctx_, codigo)).first;
    }
    return it->second;
  }
  std::function<QString(const RowView&)> Porcentaje(bool impuesto, const char* campo) {
    return [this, impuesto, campo](const RowView& v) { return N2(Tipo(impuesto, v, campo)); };
  }

  void Pie(TPieInformeMantto::TNivel nivel, QString clave, const TTotalesInformeMantto& t) {
    pies_.push_back({nivel, std::move(clave), t});
  }

  platform::report::PreparedReport Parte(RowSource& filas, bool ultima) {
    using platform::report::SubDetail;
    platform::report::Report r;
    r.title = o_.Titulo;
    r.page.orientation = QPageLayout::Landscape;
    r.SetSource(&filas);
    r.SetPrintTime(ctx_.estado->Reloj.Ahora());
    catalogos::CabeceraCatalogo(r, ctx_.Config(), o_.Titulo, logo_);
    r.PageHeader().AddLabel({177, 0, 100, 6}, ctx_.Config().Usuario).Align(Qt::AlignRight | Qt::AlignVCenter);

    // Company: heading (when it prints) and footer; its totals restart.
    platform::report::Group& empresa = r.AddGroupByField("EMPRESA");
    empresa.header.AddExpression({0, 0, 200, 7}, Texto("EMPRESA")).Bold().PointSize(12);
    empresa.header.height = 8;
    empresa.header.before_print = [this](Band&, const RowView&) {
      a_.Empresa = {};
      return o_.CabeceraEmpresa;
    };
    PieTotales(empresa.footer, "Totales Empresa", a_.Empresa, false, "Trab.Ext. Total MO", "Total Empresa:");
    empresa.footer.enabled = true;
    empresa.footer.before_print = [this](Band&, const RowView& v) {
      if (!o_.PieEmpresa) return false;
      Pie(TPieInformeMantto::TNivel::Empresa, v.Text("EMPRESA"), a_.Empresa);
      return true;
    };

    // Vehicle.
    platform::report::Group& vehiculo = r.AddGroupByField(o_.CampoVehiculo);
    vehiculo.header.AddExpression({0, 1, 120, 6}, [](const RowView& v) {
      return v.Text("S_MATRICULA") + ", " + v.Text("MARCA") + "  " + v.Text("MODELO");
    }).Bold();
    vehiculo.header.AddLabel({125, 1, 15, 6}, QStringLiteral("Código")).Bold();
    vehiculo.header.AddDataText({140, 1, 30, 6}, "COD_UNIDAD");
    vehiculo.header.AddLabel({175, 1, 28, 6}, QStringLiteral("Tipo vehículo")).Bold();
    vehiculo.header.AddDataText({203, 1, 70, 6}, "TIPO_VEHI");
    vehiculo.header.AddLine({0, 7.5, 277, 7.5});
    vehiculo.header.height = 9;
    vehiculo.header.before_print = [this](Band&, const RowView&) {
      a_.Vehiculo = {};
      return true;
    };
    PieTotales(vehiculo.footer, "Totales vehículo", a_.Vehiculo, true, "Trab.Ext. Total M O", "Total Vehículo:");
    vehiculo.footer.enabled = true;
    vehiculo.footer.before_print = [this](Band&, const RowView& v) {
      Pie(TPieInformeMantto::TNivel::Vehiculo, v.Text(o_.CampoVehiculo), a_.Vehiculo);
      return true;
    };

    // The record and its notes.
    Band& d = r.Detail();
    const catalogos::TDatoInforme datos[] = {{0, 0, "Fecha", "FECHA", 25},
                                             {45, 0, "Kilómetros", "KILOMETROS", 25},
                                             {100, 0, "Horas", "HORAS", 22},
                                             {140, 0, "Taller", "TALLER", 60},
                                             {220, 0, "Factura", "FACTURA", 35}};
    catalogos::AnadirDatos(d, datos, 20, 25);
    d.height = 6;
    catalogos::AnadirNotas(d, o_.TituloNotas, "OBSERVACIONES", 0, 30);

    // The sections, each over the record's rows of its table.
    TLineasRegistro tareas(tareas_.t(), true), otras(otras_.t(), true);
    TLineasRegistro manoObra(manoObra_.t(), o_.ManoObra), materiales(materiales_.t(), o_.Materiales);
    TLineasRegistro externos(externos_.t(), true);
    auto sub = [&r](const char* nombre, TLineasRegistro& lineas) -> SubDetail& {
      return r.AddSubDetail(QString::fromLatin1(nombre), &lineas,
                            [&lineas](const RowView& registro) { lineas.Registro(registro); });
    };
    for (auto [nombre, lineas, titulo] : {std::tuple{"Tareas", &tareas, " TAREAS REALIZADAS"},
                                          std::tuple{"OtrasTareas", &otras, " OTRAS TAREAS REALIZADAS"}}) {
      SubDetail& s = sub(nombre, *lineas);
      s.header.AddLabel({10, 0, 120, 5}, QString::fromUtf8(titulo)).Bold();
      s.header.height = 5;
      s.detail.AddDataText({15, 0, 150, 5}, "S_TAREA");
      s.detail.height = 5;
    }

    SubDetail& mo = sub("ManoObra", manoObra);
    mo.header.AddLabel({0, 0, 120, 5}, QStringLiteral(" MANO DE OBRA")).Bold();
    const TColumna colMo[] = {{"FECHA", 20, [](const RowView& v) { return Fecha(v, "FECHA"); }, false},
                              {"OPERARIO", 50, Texto("S_OPERARIO"), false},
                              {"HORAS", 18, Importe("HORAS_TRABAJO")},
                              {"PRECIO", 20, Importe("PRECIO_HORA")},
                              {"IMPORTE", 22, Importe("IMPORTE")},
                              {"% DESCTO", 17, Porcentaje(false, "TIPO_DESCUENTO")},
                              {"DESCUENTO", 22, Importe("DESCUENTO")},
                              {"BASE IMPONIBLE", 27, Importe("BASE_IMPONIBLE")},
                              {"% APLICADO", 20, Porcentaje(true, "TIPO_IMPUESTO")},
                              {"IMPUESTOS", 22, Importe("IMPUESTOS")},
                              {"TOTAL", 24, Importe("TOTAL")}};
    AnadirColumnas(mo, colMo, 8);
    mo.header.before_print = [this](Band&, const RowView&) {
      a_.Seccion.ManoObra = {};
      return true;
    };
    mo.detail.before_print = [this](Band&, const RowView& v) {
      a_.Sumar(&TTotalesInformeMantto::ManoObra,
               {Num(v, "HORAS_TRABAJO"), Num(v, "IMPORTE"), Num(v, "DESCUENTO"), Num(v, "BASE_IMPONIBLE"),
                Num(v, "IMPUESTOS"), Num(v, "TOTAL")},
               true);
      return true;
    };
    NotasLinea(mo.detail, "NOTAS");
    mo.footer.AddLabel({20, 0, 50, 5}, QStringLiteral("Totales Mano de Obra")).Bold();
    const double sumasMo[] = {18, 20 + 22, 17 + 22, 27, 20 + 22, 24};
    AnadirSumas(mo.footer, 70, a_.Seccion.ManoObra, true, sumasMo);
    mo.footer.height = 7;

    SubDetail& mat = sub("Materiales", materiales);
    mat.header.AddLabel({0, 0, 120, 5}, QStringLiteral(" MATERIALES EMPLEADOS")).Bold();
    const TColumna colMat[] = {{"FECHA", 20, [](const RowView& v) { return Fecha(v, "FECHA"); }, false},
                               {"MATERIAL", 48, Texto("REPUESTOS"), false},
                               {"REFERENCIA", 27, Texto("REFERENCIA"), false},
                               {"CANTIDAD", 18, Importe("CANTIDAD")},
                               {"PRECIO", 19, Importe("PRECIO")},
                               {"IMPORTE", 21, Importe("IMPORTE")},
                               {"% DCTO.", 15, Porcentaje(false, "TIPO_DESCUENTO")},
                               {"DESCTO.", 20, Importe("DESCUENTO")},
                               {"BASE IMPONIBLE", 26, Importe("BASE_IMPONIBLE")},
                               {"% APLIC.", 15, Porcentaje(true, "TIPO_IMPUESTO")},
                               {"IMPUESTOS", 21, Importe("IMPUESTOS")},
                               {"TOTAL", 23, Importe("TOTAL")}};
    AnadirColumnas(mat, colMat, 8);
    mat.header.before_print = [this](Band&, const RowView&) {
      a_.Seccion.Materiales = {};
      return true;
    };
    mat.detail.before_print = [this](Band&, const RowView& v) {
      a_.Sumar(&TTotalesInformeMantto::Materiales,
               {0, Num(v, "IMPORTE"), Num(v, "DESCUENTO"), Num(v, "BASE_IMPONIBLE"), Num(v, "IMPUESTOS"),
                Num(v, "TOTAL")},
               false);
      return true;
    };
    NotasLinea(mat.detail, "NOTAS");
    mat.footer.AddLabel({20, 0, 50, 5}, QStringLiteral("Total Materiales")).Bold();
    const double sumasMat[] = {21, 15 + 20, 26, 15 + 21, 23};
    AnadirSumas(mat.footer, 153, a_.Seccion.Materiales, false, sumasMat);
    mat.footer.height = 7;

    SubDetail& ext = sub("TrabajosExternos", externos);
    ext.header.AddLabel({0, 0, 120, 5}, QStringLiteral("TRABAJOS EXTERNOS")).Bold();
    const TColumna colExt[] = {{"TALLER", 25, Texto("S_TALLER"), false},
                               {"SALIDA", 15, [](const RowView& v) { return Fecha(v, "FECHA_INI"); }, false},
                               {"ENTRADA", 15, [](const RowView& v) { return Fecha(v, "FECHA_FIN"); }, false},
                               {"HORAS", 12, Importe("HORAS_TALLER")},
                               {"PRECIO H.", 13, Importe("PRECIO_HORA")},
                               {"M. OBRA", 15, Importe("IMPORTE_MOB")},
                               {"% DESCTO.", 12, Porcentaje(false, "TIPO_DESCTO_MOB")},
                               {"DESCTO.", 13, Importe("DESCUENTO_MOB")},
                               {"BASE IMPO", 15, Importe("BASE_IMPONIBLE_MOB")},
                               {"%APLICADO", 13, Porcentaje(true, "TIPO_IMPU_MOB")},
                               {"IMPUESTOS", 14, Importe("IMPUESTOS_MOB")},
                               {"TOTAL M.O.", 15, Importe("TOTAL_MOB")},
                               {"MATERIALES", 16, Importe("IMPORTE_MAT")},
                               {"% DESCTO.", 12, Porcentaje(false, "TIPO_DESCTO_MAT")},
                               {"DESCTO.", 13, Importe("DESCUENTO_MAT")},
                               {"BASE IMPO", 15, Importe("BASE_IMPONIBLE_MAT")},
                               {"%APLICADO", 13, Porcentaje(true, "TIPO_IMPU_MAT")},
                               {"IMPUESTOS", 14, Importe("IMPUESTOS_MAT")},
                               {"TOTAL MAT.", 15, Importe("TOTAL_MAT")}};
    AnadirColumnas(ext, colExt, 6);
    ext.header.before_print = [this](Band&, const RowView&) {
      a_.Seccion.ExtManoObra = a_.Seccion.ExtMateriales = {};
      return true;
    };
    // The record's external work, labour and material parts apart.
    ext.detail.before_print = [this](Band&, const RowView& v) {
      a_.Seccion.ExtManoObra += {Num(v, "HORAS_TALLER"), Num(v, "IMPORTE_MOB"), Num(v, "DESCUENTO_MOB"),
                                 Num(v, "BASE_IMPONIBLE_MOB"), Num(v, "IMPUESTOS_MOB"), Num(v, "TOTAL_MOB")};
      a_.Seccion.ExtMateriales += {0, Num(v, "IMPORTE_MAT"), Num(v, "DESCUENTO_MAT"), Num(v, "BASE_IMPONIBLE_MAT"),
                                   Num(v, "IMPUESTOS_MAT"), Num(v, "TOTAL_MAT")};
      return true;
    };
    NotasLinea(ext.detail, "TRABAJO");
    ext.footer.AddLabel({0, 0, 25, 5}, QStringLiteral("Totales M.O.")).Bold().PointSize(7);
    const double sumasExtMo[] = {12, 13 + 15, 12 + 13, 15, 13 + 14, 15};
    AnadirSumas(ext.footer, 55, a_.Seccion.ExtManoObra, true, sumasExtMo);
    Band& extMat = ext.footer.Child();
    extMat.AddLabel({0, 0, 25, 5}, QStringLiteral("Totales MAT.")).Bold().PointSize(7);
    const double sumasExtMat[] = {16, 12 + 13, 15, 13 + 14, 15};
    AnadirSumas(extMat, 192, a_.Seccion.ExtMateriales, false, sumasExtMat);
    ext.footer.height = extMat.height = 5;
    ext.footer.before_print = [this](Band&, const RowView&) {
      for (auto parte : {&TTotalesInformeMantto::ExtManoObra, &TTotalesInformeMantto::ExtMateriales}) {
        TTotalesCoste sinHoras = a_.Seccion.*parte;
        sinHoras.Horas = 0;
        a_.Vehiculo.*parte += sinHoras;
        a_.Empresa.*parte += sinHoras;
        a_.Informe.*parte += sinHoras;
      }
      return true;
    };

    // The report's totals, after the last company.
    PieTotales(r.Summary(), "Totales", a_.Informe, false, "Trab.Ext. Total MO", "Total:");
    r.Summary().before_print = [this, ultima](Band&, const RowView&) {
      if (!ultima || (a_.Informe.ManoObra.Total <= 0 && a_.Informe.Materiales.Total <= 0)) return false;
      Pie(TPieInformeMantto::TNivel::Informe, QString(), a_.Informe);
      return true;
    };
    return r.Prepare();
  }

  calc::CalcContext ctx_;
  TOpcionesInformeMantto o_;
  calc::TTabla manoObra_, materiales_, externos_, tareas_, otras_;
  QImage logo_;
  TAcumulados a_;
  std::map<int, double> descuentos_, impuestos_;
  std::vector<TPieInformeMantto> pies_;
};

}  // namespace

TInformeMantto InformeMantto(const calc::CalcContext& ctx, const TOpcionesInformeMantto& opciones,
                             const QString& indice) {
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaMantto");
  if (!indice.isEmpty()) lista->SetIndexName(calc::Ansi(indice));
  TConstructor constructor(ctx, opciones);
  return constructor.Imprimir(lista.t());
}

}  // namespace mantto

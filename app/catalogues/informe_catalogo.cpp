/*
 * Holds the building blocks of the catalogue reports. A report function builds its page header,
 * fields and notes with the helpers here, and runs through PrepararSobreTabla for the whole table
 * or PaginaPorValor for one part per value. Both wrap the table in a row source, hand it to the
 * caller's function and return prepared pages.
 */
#include "app/catalogues/informe_catalogo.h"

#include <QHash>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "common/controles_fecha.h"

#include "app/catalogues/logotipo_empresa.h"
#include "app/shell/estado_programa.h"
#include "platform/binding/dataset_rows.h"

namespace catalogos {

QImage LogoInstalacion(const calc::CalcContext& ctx) {
  if (!ctx.Config().Logo_Activado) return {};
  calc::TTabla config(ctx, calc::TBase::Principal, "Config");
  // The logo is read from the first row of Config; an empty table gives a null image, which the
  // header takes as no logo.
  config->First();
  return config->Eof() ? QImage() : LogotipoActual(config.t());
}

QDate FechaDeValor(const QVariant& valor) {
  if (valor.typeId() == QMetaType::QDate) return valor.toDate();
  if (valor.typeId() == QMetaType::QDateTime) return valor.toDateTime().date();
  return {};
}

platform::report::Element& AddCampo(platform::report::Band& banda, const QRectF& rect, const QString& campo) {
  // The expression runs later, once per printed row, so it holds its own copy of the field name.
  return banda.AddExpression(rect, [campo](const platform::report::RowView& fila) {
    const QVariant v = fila.Value(campo);
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
      return common::TextoFecha(FechaDeValor(v));
    }
    return fila.Text(campo);
  });
}

void AnadirDatos(platform::report::Band& banda, std::span<const TDatoInforme> datos, double etiqueta, double valor) {
  for (const TDatoInforme& d : datos) {
    banda.AddLabel({d.x, d.y, etiqueta, 5}, QString::fromUtf8(d.etiqueta)).Bold();
    // The value starts where the label ends: with x = 100, `etiqueta` = 25 and `valor` = 70 it
    // runs from 125 to 195 mm, unless the entry gives its own width.
    AddCampo(banda, {d.x + etiqueta, d.y, d.ancho > 0 ? d.ancho : valor, 5}, QString::fromLatin1(d.campo));
  }
}

void AnadirNotas(platform::report::Band& detalle, const QString& etiqueta, const QString& campo, double x,
                 double ancho_etiqueta) {
  platform::report::Band& notas = detalle.Child();
  notas.AddLabel({x, 0, ancho_etiqueta, 5}, etiqueta).Bold();
  // The text fills what is left up to 190 mm: with x = 0 and a 30 mm label it is 160 mm wide.
  notas.AddDataText({x + ancho_etiqueta, 0, 190 - x - ancho_etiqueta, 5}, campo).Stretch();
  // Returning false skips the band, so a row whose notes are empty or only blanks takes no space
  // for them.
  notas.before_print = [campo](platform::report::Band&, const platform::report::RowView& fila) {
    return !fila.Text(campo).trimmed().isEmpty();
  };
}

void CabeceraCatalogo(platform::report::Report& r, const app::shell::TConfig& config, const QString& titulo,
                      const QImage& logo) {
  platform::report::Band& cabecera = r.PageHeader();
  cabecera.height = 18;
  double x = 0;
  if (!logo.isNull()) {
    // The logo in millimetres from its size in pixels (96 per inch).
    const double ancho = (config.W_Foto_Infor > 0 ? config.W_Foto_Infor : logo.width()) * 25.4 / 96;
    // A configured size above 0 replaces the picture's own, each side separately. For example, 192
    // pixels give 50.8 mm.
    const double alto = (config.H_Foto_Infor > 0 ? config.H_Foto_Infor : logo.height()) * 25.4 / 96;
    cabecera.AddImage({0, 0, ancho, alto}, logo);
    // The header grows only for a logo taller than its 18 mm: one of 20 mm makes it 22, one of 17
    // leaves it alone.
    if (cabecera.height < alto) cabecera.height = alto + 2;
    x = ancho + 5;
  }
  cabecera.AddLabel({x, 0, 120, 6}, app::shell::TEstadoPrograma::TituloInforme()).Bold();
  cabecera.AddLabel({x, 6, 120, 6}, config.Titular);
  cabecera.AddLabel({x, 12, 190 - x, 6}, titulo).Bold().PointSize(12);
  platform::report::Band& pie = r.PageFooter();
  pie.AddLabel({0, 0, 100, 5}, titulo);
  pie.AddSystemData({100, 0, 40, 5}, platform::report::SystemField::PageNumber, QStringLiteral("Pág. %1"));
  pie.AddSystemData({140, 0, 50, 5}, platform::report::SystemField::DateTime);
}

platform::report::PreparedReport PrepararSobreTabla(engine::TEngineTable& tabla, const TPrepararInforme& preparar) {
  // The row source ends with this call, so `preparar` must return pages that no longer need it.
  platform::binding::TDataSetRows filas(tabla);
  return preparar(filas);
}

// With an empty table `preparar` is never called and the result has no pages.
platform::report::PreparedReport PaginaPorValor(engine::TEngineTable& tabla, const std::string& campo,
                                                const TPrepararInforme& preparar) {
  // One walk over the rows: each value once, in the order it first
  // appears, with the numbers of its rows. The table's order need not keep
  // a value's rows together (a list by date); its part takes all of them,
  // read by number, so the rows read grow with the table and not with its
  // square.
  const QString nombre = QString::fromStdString(campo);
  std::vector<std::vector<std::int64_t>> filas_valor;
  QHash<QString, std::size_t> posicion;
  {
    platform::binding::TDataSetRows todas(tabla);
    std::int64_t n = 0;
    for (todas.First(); !todas.Eof(); todas.Next(), ++n) {
      // Values are compared as text, so a null and an empty text fall into the same part.
      const QString v = todas.Value(nombre).toString();
      auto it = posicion.constFind(v);
      if (it == posicion.constEnd()) {
        // The index is taken before the new list is added, so it is the new list's position. Rows
        // with values A, B, A end as A in list 0 with rows 0 and 2, and B in list 1 with row 1.
        it = posicion.insert(v, filas_valor.size());
        filas_valor.emplace_back();
      }
      filas_valor[*it].push_back(n);
    }
  }
  platform::report::PreparedReport informe;
  for (std::vector<std::int64_t>& numeros : filas_valor) {
    platform::binding::TDataSetRows filas(tabla, std::move(numeros));
    informe.Append(preparar(filas));
  }
  return informe;
}

}  // namespace catalogos

/*
 * Turns one archived accident into display texts, driven by constant tables that pair a column
 * with its title and a type letter. LeerHistoAccidente reads the accident's row, has
 * CamposHistoAcci format it into two groups of fields, then has LineasHistoAcci read three line
 * tables by the accident's former code. Both helpers format each value through
 * TextoCampoHistoAcci, so a null or a date looks the same in fields and in lines. The database is
 * only read.
 */
#include "app/incidents/ver_histo_accidente.h"

#include <QFileInfo>

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"

namespace incidencias {
namespace {

// A field as shown: 'S' text, 'M' memo, 'D' date, 'F' amount, 'N' number
// with two decimals, 'I' whole number, 'B' "SI"/"NO".
struct TCampoHistoAcci {
  const char* campo;
  const char* titulo;
  char tipo;
};

// A null gives an empty text, so an unset number is told from a stored 0; only 'B' differs, where
// a null shows as "NO". 'S' and 'M' have no case of their own and fall to the default, as would an
// unknown letter.
QString TextoCampoHistoAcci(const engine::TField& f, char tipo) {
  if (f.IsNull() && tipo != 'B') return {};
  switch (tipo) {
    case 'D':
      return common::TextoFecha(calc::Fecha(f));
    case 'F':
      return common::FormatearImporte(calc::Numero(f));
    case 'N':
      return common::FormatearNumero(calc::Numero(f), 2);
    case 'I':
      return QString::number(calc::Entero(f));
    case 'B':
      return !f.IsNull() && f.AsBoolean() ? QStringLiteral("SI") : QStringLiteral("NO");
    default:
      return calc::Texto(f);
  }
}

// Columns of HistoAccidentes, in the order the fields are returned. A name must exist in that
// table, since each one is asked of the open query.
constexpr TCampoHistoAcci kPropioHistoAcci[] = {
    {"S_CONDUCTOR", "Conductor", 'S'},      {"DATOS_CONDUCTOR", "Datos del conductor:", 'M'},
    {"FECHA", "Fecha", 'D'},                {"DANOS_PRO", "Daños ocasionados", 'M'},
    {"S_TALLER", "Taller", 'S'},            {"DESCRIPCION", "Descripción del Accidente", 'M'},
    {"ANVERSO", "Documento escaneado", 'S'}, {"FACTURA", "Factura", 'S'},
    {"KILOMETROS", "Kilómetros", 'I'},      {"HORAS", "Horas", 'N'},
    {"ENTRA_TALLER", "Entra Taller", 'D'},  {"SALE_TALLER", "Sale Taller", 'D'},
    {"DIAS_TALLER", "Días Taller", 'I'},    {"TOTAL", "Total", 'F'}};

// Read from the same HistoAccidentes row as the table above, not from a query of its own.
constexpr TCampoHistoAcci kContrarioHistoAcci[] = {
    {"MARCA_CON", "Marca", 'S'},           {"MODELO_CON", "Modelo", 'S'},
    {"CONDUCTOR_CON", "Conductor", 'S'},   {"DATOS_CONDUC_CON", "Datos del conductor", 'M'},
    {"PROPIETARIO_CON", "Propietario", 'S'}, {"MATRICULA_CON", "Matrícula", 'S'},
    {"DANOS_AJE", "Daños", 'M'},           {"SEGURO_CON", "Aseguradora", 'S'},
    {"POLIZA_CON", "Póliza Núm", 'S'},     {"OBSERVACIONES", "Observaciones", 'M'},
    {"COMUNICADO", "Comunicado", 'D'}};

// Columns of HistoHorRepAcci; the discount is formatted as an amount, not as a percentage.
constexpr TCampoHistoAcci kManoObraHistoAcci[] = {
    {"FECHA", "Fecha", 'D'},          {"S_OPERARIO", "Operario", 'S'},     {"HORAS_TRABAJO", "Horas Trabajo", 'N'},
    {"PRECIO_HORA", "Precio Hora", 'F'}, {"IMPORTE", "Importe", 'F'},      {"DESCUENTO", "Descuento", 'F'},
    {"BASE_IMPONIBLE", "Base Imponible", 'F'}, {"IMPUESTOS", "Impuestos", 'F'}, {"TOTAL", "Total", 'F'},
    {"NOTAS", "Notas", 'S'}};

// Columns of HistoRepuAcci. DESCONT_ALMA is the one yes/no column, so a line where it is null
// reads "NO".
constexpr TCampoHistoAcci kMaterialesHistoAcci[] = {
    {"FECHA", "Fecha", 'D'},          {"S_GRUPO_REPU", "Familia", 'S'},  {"REFERENCIA", "Referencia", 'S'},
    {"ARTICULO", "Material", 'S'},    {"TIPO", "Tipo", 'S'},             {"MEDIDA", "Medida", 'S'},
    {"CANTIDAD", "Cantidad", 'N'},    {"PRECIO", "Precio", 'F'},         {"IMPORTE", "Importe", 'F'},
    {"DESCUENTO", "Descuento", 'F'},  {"BASE_IMPONIBLE", "Base Imponible", 'F'}, {"IMPUESTOS", "Impuestos", 'F'},
    {"TOTAL", "Total", 'F'},          {"S_PROVEEDOR", "Proveedor", 'S'}, {"COD_BARRAS", "Cód. Barras", 'S'},
    {"DESCONT_ALMA", "Descontar de Almacén", 'B'}};

// Columns of HistoRepExtAcci.
constexpr TCampoHistoAcci kExternosHistoAcci[] = {
    {"S_TALLER", "Taller", 'S'},         {"TRABAJO", "Trabajo", 'S'},           {"FECHA_INI", "Fecha Inicio", 'D'},
    {"FECHA_FIN", "Fecha Fin", 'D'},     {"HORAS_TALLER", "Horas", 'N'},         {"PRECIO_HORA", "Precio Hora", 'F'},
    {"TOTAL_MOB", "Total M.O.", 'F'},    {"IMPORTE_MAT", "Importe Mat.", 'F'}, {"TOTAL_MAT", "Total Mat.", 'F'},
    {"TOTAL", "Total", 'F'}};

// The query must already be open on a record. N is deduced from the table, so entries can be added
// there without touching a count. The type letter survives only as the memo flag, set for 'M'.
template <std::size_t N>
std::vector<TCampoVisto> CamposHistoAcci(calc::TConsulta& q, const TCampoHistoAcci (&campos)[N]) {
  std::vector<TCampoVisto> v;
  for (const TCampoHistoAcci& c : campos) {
    v.push_back({QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo), TextoCampoHistoAcci(q.Campo(c.campo), c.tipo),
                 c.tipo == 'M'});
  }
  return v;
}

// Titles are filled before the key is checked, so a key of 0 or less gives the headings with no
// rows and runs no query. The table name is joined into the SQL text and must be a fixed name from
// the code; only the key is a parameter.
template <std::size_t N>
TLineasVistas LineasHistoAcci(const calc::CalcContext& ctx, const char* tabla, int clave,
                              const TCampoHistoAcci (&campos)[N]) {
  TLineasVistas l;
  for (const TCampoHistoAcci& c : campos) l.titulos << QString::fromUtf8(c.titulo);
  if (clave <= 0) return l;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbLineasHistoAcci from " + std::string(tabla),
                     "Where Cod_Accidente = :c Order By Codigo"});
  q.Param("c").SetAsInteger(clave);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    QStringList fila;
    // Cells follow the order of `campos`, as the titles do, so cell i of a row belongs under title
    // i.
    for (const TCampoHistoAcci& c : campos) fila << TextoCampoHistoAcci(q.Campo(c.campo), c.tipo);
    l.filas.push_back(fila);
  }
  return l;
}

}  // namespace

// `codigo` finds the history row, but the lines hang on the code the accident had before it was
// archived. If row 12 has COD_ACCIDENTE 7, the lines read are those with Cod_Accidente = 7, not
// 12.
TDatosHistoAccidente LeerHistoAccidente(const calc::CalcContext& ctx, int codigo) {
  TDatosHistoAccidente d;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbVerHistoAcci from HistoAccidentes", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  // Stays 0 when the record is gone; the three line reads below then return only their titles, and
  // d.codigo keeps its 0.
  int clave = 0;
  if (!q.q().IsEmpty()) {
    d.codigo = codigo;
    clave = calc::Entero(q.Campo("COD_ACCIDENTE"));
    d.propio = CamposHistoAcci(q, kPropioHistoAcci);
    d.contrario = CamposHistoAcci(q, kContrarioHistoAcci);
    const char* const imagenes[] = {"IMAGEN1", "IMAGEN2", "IMAGEN3", "IMAGEN4"};
    // The loop runs to kImagenesAccidente, so the array above needs a column name for each picture
    // slot.
    for (int i = 0; i < kImagenesAccidente; ++i) d.imagenes[static_cast<std::size_t>(i)] = calc::Texto(q.Campo(imagenes[i]));
  }
  d.mano_obra = LineasHistoAcci(ctx, "HistoHorRepAcci", clave, kManoObraHistoAcci);
  d.materiales = LineasHistoAcci(ctx, "HistoRepuAcci", clave, kMaterialesHistoAcci);
  d.externos = LineasHistoAcci(ctx, "HistoRepExtAcci", clave, kExternosHistoAcci);
  return d;
}

// The file's existence is checked first, then ComprobarImagenAccidente; an empty answer from it
// means the picture may be shown, and any other text hides it.
QString ImagenVistaHisto(const QString& ruta) {
  if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) return {};
  return ComprobarImagenAccidente(ruta).isEmpty() ? ruta : QString();
}

}  // namespace incidencias

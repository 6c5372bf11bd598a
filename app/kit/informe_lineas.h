// The body of a document report over staged rows: grouped by company (each
// company starts a new page while its heading prints) and by a group field
// (the vehicle, the machine...), one band per document (the module draws
// it), then the document's task sections and its line sections: labour and
// materials (each only while the options print it) with their section
// totals, and external work (its lines add their labour and material parts
// per document). Then the group footer, the company footer and, when the
// report's labour or materials total is above 0, the report footer (footers
// drawn combined follow their own rule, TTextosPie). A
// section that is not printed adds nothing to any total; hours reach the
// group's labour total only. A staged row without an owner (its owner field
// 0 or empty) prints its band only. Amounts and rates "%.2n".
//
// The module gives the staged table, the fields it breaks and links on, the
// line tables (and, when it lays them out itself, their sections' columns),
// the footers' texts and the drawing of the page header, the group heading
// and the document's band.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report.h"

namespace kit {

// Hours (labour only), amount, discount, taxable base, taxes, total.
struct TTotalesCoste {
  double Horas = 0, Importe = 0, Descuento = 0, Base = 0, Impuestos = 0, Total = 0;
  TTotalesCoste& operator+=(const TTotalesCoste& o);
};

struct TTotalesInforme {
  TTotalesCoste ManoObra, Materiales, ExtManoObra, ExtMateriales;
  // The four totals together (the footers' overall line).
  double Total() const { return ManoObra.Total + Materiales.Total + ExtManoObra.Total + ExtMateriales.Total; }
  TTotalesInforme& operator+=(const TTotalesInforme& o);
};

// The texts of one level's footer: its title, the caption of its overall
// line and the caption of its external labour total.
struct TTextosPie {
  QString Titulo;
  QString Total;
  QString ExtTotalManoObra = QStringLiteral("Trab.Ext. Total MO");
  // When given, the footer is its title and five amounts, each labour plus
  // materials (amount, discount, taxable base, taxes, total), at these
  // columns (x and width, mm), in place of the columns of captions; a group
  // or company footer so drawn prints only when their total is not 0, the
  // report's always.
  std::vector<std::pair<double, double>> Combinado = {};
  // A group or company footer of captions that prints only when its labour
  // plus materials total is not 0.
  bool SoloConTotal = false;
  // A footer of captions whose amounts print empty while its labour plus
  // materials total is not above 0 (the captions still print).
  bool VacioSinTotal = false;
};

// A section listing the names of what the document did (its tasks), read
// from a table linked like the lines (a local staged one unless told); its
// rows print in the order of the field Orden, by the task's name unless
// told ("": in the order they were entered).
struct TSeccionTareas {
  QString Nombre;       // the section's name in the report
  std::string Tabla;
  QString Titulo;       // heading
  QString Campo;        // the text printed per row
  calc::TBase Base = calc::TBase::Local;
  QString Orden = QStringLiteral("S_TAREA");
};

// One document's running totals for its own footer: its lines' figures
// (hours of labour and of external work both) and the whole days its
// external work spent in the workshop (exit date less entry date, for a line
// with both dates).
struct TTotalesDocumento {
  TTotalesInforme Totales;
  double Dias = 0;
  double Horas() const { return Totales.ManoObra.Horas + Totales.ExtManoObra.Horas; }
};

// A column of a line section the module lays out: its title, width (mm),
// the line's field and how it shows (a rate: the rate of the code the field
// holds); a summed column adds its field to that figure of the section's
// totals and shows the section's total under it in the section's footer.
struct TColumnaSeccion {
  enum class TClase { Texto, Fecha, Entero, Importe, TasaDescuento, TasaImpuesto };
  const char* Titulo;  // UTF-8
  double Ancho;
  const char* Campo;
  TClase Clase = TClase::Texto;
  double TTotalesCoste::*Suma = nullptr;
};

// A labour or materials section as the module lays it out, in place of
// the standard one: its heading, columns (their sums go to the section's
// kind), the notes field printed under a line ("": none) and whether its
// footer prints only when the section's total is not 0.
struct TSeccionLineas {
  QString Titulo;
  std::vector<TColumnaSeccion> Columnas;
  const char* Notas = "";
  bool PieSoloConTotal = false;
};

struct TOpcionesInformeLineas {
  QString Titulo;                  // page header and footer
  std::string Lista;               // the staged documents (local table)
  QString CampoClave;              // the document's code, in the staged rows and the lines
  QString CampoClaveLinea;         // the lines' field of that code when it is named otherwise
  QString CampoPropietario;        // the owner's code in the staged rows
  QString CampoPropietarioLinea;   // the owner's code in the lines
  QString CampoEmpresa;            // the company the report breaks on
  QString CampoGrupo;              // the field the group breaks on
  bool CabeceraEmpresa = true;     // company heading (and a new page per company)
  bool PieEmpresa = true;          // the company footer
  bool ManoObra = true, Materiales = true;
  // Line tables of the main database; an empty name: no such section.
  std::string TablaManoObra, TablaMateriales, TablaTrabajoExterno;
  // The field each line section's lines of a document print in order of,
  // lines of equal values in the order they were entered ("": all in that
  // order): labour and materials by date, external work by its date out.
  QString OrdenManoObra = QStringLiteral("FECHA"), OrdenMateriales = QStringLiteral("FECHA"),
          OrdenTrabajoExterno = QStringLiteral("FECHA_INI");
  std::vector<TSeccionTareas> Tareas;
  // The labour and materials sections' own layouts (none: the standard ones).
  std::optional<TSeccionLineas> SeccionManoObra, SeccionMateriales;
  TTextosPie PieGrupo, PieEmpresaTextos, PieInforme;
  // Drawing the module owns: the page header, the group heading (its
  // height set) and the document's band (its height set, child bands too).
  std::function<void(platform::report::Report&)> Cabecera;
  std::function<void(platform::report::Band&)> CabeceraGrupo;
  std::function<void(platform::report::Band&)> Documento;
  // The document's footer, after its sections (none when not given): the
  // module draws it over the document's running totals.
  std::function<void(platform::report::Band&, const TTotalesDocumento&)> PieDocumento;
  // The group's footer drawn by the module over the group's running totals
  // kept as a document's (both hours, the workshop days), in place of the
  // standard one (PieGrupo's texts unused then).
  std::function<void(platform::report::Band&, const TTotalesDocumento&)> PieGrupoDocumento;
};

// A footer the report printed.
struct TPieInforme {
  enum class TNivel { Documento, Grupo, Empresa, Informe };
  TNivel Nivel;
  QString Clave;  // the document's code, the group's value, the company, "" for the report
  TTotalesInforme Totales;
  double Dias = 0;  // the workshop days (a document's footer, a group's drawn as one)
};

struct TInformeLineas {
  platform::report::PreparedReport Paginas;
  std::vector<TPieInforme> Pies;  // in printing order
  // Walks of the line tables the run made: one per section table read,
  // whatever the number of documents.
  int PasadasLineas = 0;
};

// Prints the staged table in the order of the index `indice` (empty: as
// staged).
TInformeLineas InformeLineas(const calc::CalcContext& ctx, const TOpcionesInformeLineas& opciones,
                             const QString& indice);

}  // namespace kit

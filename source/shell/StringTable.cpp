/*
 * Holds fixed texts in one map keyed by number and hands them out whole, cut into list items, or
 * joined into a file dialog filter. The lookups share this table, which is built on first use and
 * not changed afterwards. They differ in what a missing id does: one answers false, one reports an
 * assertion and gives an empty text, one throws, and the list reader puts in an empty item without
 * a report. Item lookup rests on the list reader and the filter on the reporting lookup, so each
 * takes over that behaviour.
 */
#include "shell/StringTable.h"

#include <map>
#include <stdexcept>

#include "error/MessagingSystem.h"

namespace {

// The map is a local static, so it is built during the first call, even when that call comes from
// a static initialiser in another source file, and later calls only return the reference. At
// namespace scope it could still be unconstructed when such an early caller reads it.
const std::map<int, const char*>& table()
{
    // The map sorts by id, so the order of the lines below has no effect: 2012 may stand before
    // 275. An id has one entry however often it is listed. 2827 and 7250 stand twice with the same
    // text; a repeat with a different text would leave just one of the two. The values are plain
    // pointers, which works because string literals live as long as the program; a pointer to a
    // temporary buffer would not.
    static const std::map<int, const char*> strings = {
        {2012, "Alter object width,Rotate framing object,Rotate edge,Rotate entire object,Rotate corner,Rotate entire "
               "object,Rotate subsection,Rotate entire staircase"},
        {275, "Form joint/corner in selected line. Double click for complete break."},
        {293, "Move to front of drawing group so that this object will draw on top of other objects in same group."},
        {359, "Click on any object to select it for moving, resizing, or deleting."},
        {504, "Close all plan and other windows."},
        {1719, "Open the Startup Options dialog."},
        {2098, "About,More Information"},
        {2766, "/"},
        {2767, "/products/upgrade.html"},
        {2738, "/"},
        {2769, "/support/updated.html"},
        {2795, "/forum/"},
        {2908, "/support/"},
        {2073, "/support/videos.html?product=%1%&version=%2%"},
        {2768, "/support/videos.html?product=%1%&version=%2%&online=1"},
        {6940, "Enter"},
        {6941, "Escape"},
        {8002, "Open Plan File"},
        {8953, "&File"},
        {8954, "&Window"},
        {8103, "&Done"},
        {8972, "Ctrl+"},
        {8978, " pages per sheet"},
        {8979, " page per sheet"},
        {8973, "Shift+"},
        {8974, "Alt+"},
        {8975, "Space"},
        {8976, "Tab"},
        {10440, "Template Decks"},
        {10201, "S"},
        {10202, "E"},
        {20055, "Allows creation of custom paper sizes."},
        {20092, "Drag from a text object to form an arrow attached to the text."},
        {20236, "Reset all suppressed message boxes back to the default settings."},
        {360, "Draw exterior walls by pressing the left mouse button and dragging."},
        {365, "Draw railings by pressing the left mouse button and dragging."},
        {20012, "Draw deck railings by pressing left mouse button and dragging."},
        {20038, "Draw deck edge without railings by pressing left mouse button and dragging."},
        {769, "Draw fences by pressing the left mouse button and dragging."},
        {20080, "Draw retaining walls by pressing the left mouse button and dragging."},
        {363, "Draw invisible (room definition) walls."},
        {362, "Hold left mouse button while sweeping a curve for new curved exterior wall."},
        {361, "Hold left mouse button while sweeping a curve for new curved railing."},
        {20013, "Hold left mouse button while sweeping a curve for new curved deck railing."},
        {20039, "Hold left mouse button while sweeping a curve for new curved deck edge without railings."},
        {795, "Hold left mouse button while sweeping a curve for new curved fence."},
        {20081, "Hold left mouse button while sweeping a curve for new curved retaining wall."},
        {367, "Click the left mouse button in a wall to break it into two walls."},
        {5002, "2\",4\",6\",8\",10\",12\""},
        {5003, "50mm,100mm,150mm,200mm,250mm,300mm"},
        {2208, "Metafile Box Specification"},
        {2773, "General"},
        {2031, "No message available for this error number. There is either a missing ERROR.INT entry "
               "or the file ERROR.INT cannot be opened from the installation folder."},
        {2036, "Foundation,Attic,st,nd,rd,th,Floor"},
        {2044, "Fixtures (Interior),Furnishings (Interior),Electrical,Windows,Doorways,Cabinet Doors and Drawers,"
               "Cabinet Modules,Doors,Materials,Images,Backdrops,Moldings and Profiles,CAD Blocks,Terrain,Hardware,"
               "Millwork,Fixtures (Exterior),Furnishings (Exterior),Geometric Shapes,Architectural Blocks,"
               "-My Libraries,Plants,Sprinklers,Line Styles,Manufacturers,Library,Library Browser"},
        {2145, "#zip:"},
        {2228, "Unable to open the error file %1% for reading. The program's messaging system will not "
               "be able to communicate effectively with you."},
        {2897, " objects currently selected"},
        {3001, "OK to Delete Current Foundation?%Press OK to delete the current foundation and all of its "
               "data.%OK%Don't Delete"},
        {3004, "Save Elevation%Do you wish to save the elevation or cross section window?%&Yes%&No%&Cancel"},
        {3006, "OK to Delete Object?%Press OK to delete the selected object.%OK%Don't Delete%"},
        {3009, "OK to Delete Current Floor?%Press OK to delete the current floor and all of its data.%OK%Don't "
               "Delete"},
        {3057, "Plus another "},
        {3063, "Browse For Missing File"},
        {3058, " files."},
        {3087, "Sending Error Report"},
        {3088, "We have successfully received information on this issue. Thank you."},
        {3089, "Send Complete"},
        {3090, "Send Error"},
        {3091, "Unable to establish connection to remote computer in order to send information. Your "
               "internet connection may not be functioning, or you may be behind a firewall."},
        {3092, "There was an error in trying to send the report to the server."},
        {3093, "Connecting to server..."},
        {3094, "Sending message..."},
        {3095, "Sending debugging information..."},
        {3096, "User canceled the sending of error report."},
        {3097, "User Cancel"},
        {3170, "Plan View"},
        {3200, "Dimensions, Manual"},
        {3201, "Dimensions, Automatic"},
        {3202, "Room Labels"},
        {3203, "Text"},
        {3204, "Doors"},
        {3205, "Cabinets,  Base"},
        {3206, "Cabinets, Module Lines"},
        {3207, "Fixtures, Interior"},
        {3208, "Furniture, Interior"},
        {3209, "Electrical"},
        {3210, "Walls,  Invisible"},
        {3211, "Ceiling Break Lines"},
        {3212, "Rooms, Standard Area"},
        {3213, "Rooms, Interior Dimensions"},
        {3214, "Walls, Hatching"},
        {3215, "Old Roof"},
        {3216, "Walls, Layers"},
        {3217, "Walls,  Attic"},
        {3218, "Windows, Labels"},
        {3219, "Cabinets, Labels"},
        {3220, "Walls, Default Fill Color"},
        {3221, "Cameras, Inactive"},
        {3222, "Walls,  Normal"},
        {3223, "Walls,  Railings"},
        {3224, "Windows"},
        {3225, "Doors, Headers"},
        {3226, "Images"},
        {3227, "Walls,  Foundation"},
        {3228, "Rooms, Interior Area"},
        {3229, "Hardware"},
        {3230, "Foundation"},
        {3231, "Fireplaces"},
        {3232, "Footings"},
        {3233, "Cabinets,  Wall"},
        {3234, "Cabinets,  Full"},
        {3235, "Cabinets,  Soffits"},
        {3236, "Corner Boards"},
        {3237, "Walls,  No Locate"},
        {3238, "Doors, Labels"},
        {3239, "Light Sources"},
        {3240, "Cabinets,  Shelves & Partitions"},
        {3241, "Schedules"},
        {3242, "Millwork"},
        {3243, "Fixtures, Exterior"},
        {3244, "Furniture, Exterior"},
        {3245, "Geometric Shapes"},
        {3246, "Architectural Blocks"},
        {3247, "Electrical, Labels"},
        {3248, "Slabs, Custom"},
        {3249, "Rooms"},
        {3250, "Old 3D Wall Framing"},
        {3251, "Old 3D Floor Framing"},
        {3252, "Old 3D Roof Framing"},
        {3253, "Roofs, Gutters"},
        {3254, "Default"},
        {3255, "Opening Indicators"},
        {3256, "Patterns, 3D Views"},
        {3257, "Floor Surfaces"},
        {3258, "Ceiling Surfaces"},
        {3259, "Old Framing"},
        {3260, "Framing, Deck Framing"},
        {3261, "Layout Box Borders"},
        {3262, "Sprinklers"},
        {3263, "Sprinklers, Spray Lines"},
        {3264, "Fences"},
        {3265, "Roofs, Frieze Moldings"},
        {3266, "Framing, Roof Truss Labels"},
        {3267, "Framing, Floor/Ceiling Truss Labels"},
        {3268, "Plants"},
        {3269, "Auto Dormers"},
        {3270, "Electrical, Connections"},
        {3271, "HVAC"},
        {3272, "Plumbing"},
        {3273, "Audio/Video"},
        {3274, "Walls, Main Layer Only"},
        {3275, "Cabinets, Face Indicators"},
        {3276, "Fixtures, Labels"},
        {3277, "Furniture, Labels"},
        {3278, "Geometric Shapes, Labels"},
        {3279, "Hardware, Labels"},
        {3280, "Millwork, Labels"},
        {3281, "Architectural Blocks, Labels"},
        {3282, "Sprinklers, Labels"},
        {3283, "Plants, Labels"},
        {6000, "Unknown object"},
        {6031, "CAD Line"},
        {6036, "Standard Polyline"},
        {6040, "CAD Arc"},
        {6048, "Closed Polyline"},
        {6049, "Special Polyline"},
        {6130, "Object Group"},
        {6131, "Floor Camera"},
        {6132, "Full Camera"},
        {6133, "Wall Elevation Camera"},
        {6134, "Cross Section Camera"},
        {6135, "Perspective Floor Overview Camera"},
        {6136, "Orthographic Floor Overview Camera"},
        {6137, "Perspective Full Overview Camera"},
        {6138, "Orthographic Full Overview Camera"},
        {6043, "Unknown Camera"},
        {6945, "S"},
        {6946, "G"},
        {6947, "E"},
        {6948, "D"},
        {6949, "T"},
        {6950, "P"},
        {6951, "V"},
        {6952, "W"},
        {6953, "L"},
        {8929, "Specification"},
        {2027, "Back clip after"},
        {10480, "Standard"},
        {10460, "Glass House"},
        {6240, "Joist direction line"},
        {6241, "Bearing line"},
        {6242, "Gable/Roof line"},
        {6243, "Line arrow"},
        {6244, "Bearing polyline"},
        {6377, "Polyline Specification"},
        {6378, "Line Specification"},
        {6379, "Arc Specification"},
        {6681, "Line"},
        {6682, "Arc"},
        {6683, "Polyline"},
        {6684, "Different"},
        {6685, "Not closed"},
        {6686, "Selected Line"},
        {6687, "Selected Arc"},
        {6942, " - "},
        {7250, "Drawing..."},
        {7253, "Time: "},
        {7254, " secs"},
        {7255, "Panel "},
        {7256, " of "},
        {7257, "Optimizing Panels"},
        {7261, "Prep Time: "},
        {2896, "Done"},
        {2822, "Interpolating"},
        {7259, "Build Time: "},
        {6822, "Building 3D Model"},
        {8007, "Reference"},
        {8016, "Build 3D Model Floor "},
        {8028, "Untitled"},
        {8045, "Adjustable Thickness (wood frame)"},
        {8046, "Adjustable Thickness (concrete)"},
        {8053, "%dx%d joists %s\" OC"},
        {8054, "%dx%d joists %smm OC"},
        {8082, "Untitled"},
        {8087, "Floor: "},
        {8090, "(vert)"},
        {8113, "Build Fascia and Gutters"},
        {8381, "Cross Section"},
        {8516, "Default Set"},
        {8518, "Camera View Set"},
        {8519, "Section View Set"},
        {8520, "3D Framing Set"},
        {8521, "Aerial View Set"},
        {8522, "Reference Display Set"},
        {8523, "Plan Footprint Set"},
        {8524, "All On Set"},
        {8525, "All Off Set"},
        {8526, "Truss Detail Set"},
        {8527, "Wall Detail Set"},
        {8528, "Print Model Set"},
        {8529, "CAD Detail Set"},
        {8600, " DEFAULT CAD LAYER"},
        {8635, "The line \"%1%\" does not appear to be a line style description. Please verify the format."},
        {8636, "The line \"%1%\" does not appear to be line style data. Make sure that the line style data is on the "
               "line directly following the line style name."},
        {8637, "Unable to parse line style specified as \"%1%\". Please verify the format."},
        {8601, "Framing, Roof"},
        {8602, "Framing, Ceiling"},
        {8603, "Framing, Floor"},
        {8604, "Framing, Wall"},
        {8605, "Framing, Roof Trusses"},
        {8606, "Framing, Bearing Lines"},
        {8607, "Cabinets, Countertops"},
        {8608, "Roofs, Gable Lines"},
        {8609, "Cross Section Lines"},
        {8610, "Roof Planes"},
        {8611, "Ceiling Planes"},
        {8612, "Roofs, Valley Truss Base"},
        {8613, "Roofs, Openings"},
        {8614, "Roofs, Overhang Area"},
        {8615, "Roofs, Baseline Polylines"},
        {8616, "Stairs & Landings"},
        {8617, "House Wizard Room Boxes, Hidden"},
        {8618, "House Wizard Room Boxes"},
        {8619, "Moldings"},
        {8620, "Sun Angle & Shadows"},
        {8621, "Terrain Perimeter"},
        {8622, "Terrain, Elevation Data"},
        {8623, "Terrain, Primary Contours"},
        {8624, "Terrain, Secondary Contours"},
        {8625, "Terrain Features"},
        {8626, "Roads"},
        {8627, "Roads, Curbs"},
        {8628, "Roads, Center Lines"},
        {8629, "Roads, Markings"},
        {8630, "Roads, Sidewalks"},
        {8631, "Framing, Deck Planking"},
        {8632, "Footings, Post"},
        {8837, "Truss polyline"},
        {8838, "Truss labels"},
        {8839, "Wall polyline"},
        {8922, "Timer Creation"},
        {8923, "Timer Output"},
        {8924, "From %1% to %2% %|60T.| %3$.4f\n"},
        {8926, "Total time %|60T.| %1$.4f\n"},
        {8949, "Debug"},
        {8983, "Do not show this message again"},
        {8984, "Remember my choice"},
        {8985, " during this session"},
        {8986, "Details"},
        {8987, "Cancel"},
        {8988, "OK"},
        {8989, "Yes"},
        {8990, "No"},
        {8991, "Abort"},
        {8992, "Ignore"},
        {8993, "Retry"},
        {8994, "Send Report"},
        {8995, "Build: "},
        {8817, "%1% is a trademark of Tovel Wendmark Inc. This program is protected by copyright law and international treaties."},
        {8818, "For more information about %1%, visit our website at:"},
        {2801, "January"},
        {2802, "February"},
        {2803, "March"},
        {2804, "April"},
        {2805, "May"},
        {2806, "June"},
        {2807, "July"},
        {2808, "August"},
        {2809, "September"},
        {2810, "October"},
        {2811, "November"},
        {2812, "December"},
        {8996, "Check Help Database"},
        {10000, "Arts & Crafts"},
        {10001, "American Casual"},
        {10002, "Cottage"},
        {10003, "Colonial"},
        {10004, "Mediterranean"},
        {10005, "Traditional"},
        {10006, "Urban"},
        {10007, "Kids"},
        {10008, "ADA"},
        {10009, "Asian"},
        {10010, "Commercial"},
        {10100, "in,mm,cm,ft,m,dm,yd,sq in,sq cm,sq ft,sq m,0.01 sq m,sq dm,sq mm,sq yd,cu in,cu cm,"
                "cu ft,cu m,0.01 cu m,cu dm,cu mm,cu yd,0.01 cu yd,lb,kg"},
        {10, "Olvaro"},
        {6645, "Could Not Connect"},
        {6646, "A connection to the Olvaro web server could not be made. Please check your Internet connection, "
               "then click OK to try again."},
        {8071, "The program is already running.  Running two or more simultaneous sessions is not recommended."},
        {8708, "http://,ftp://,mailto://,file://"},
        {8715, "Tovel.Plan."},
        {8717, "Unassociated File Types%Do you want to associate plan and library files with this program?%&Yes%"
               "&No%Foo%Perform this check in the future%"},
        {8878, "Tovel.Library."},
        {8879, "Tovel.Zipped.library"},
        {11, " "},
        {2390, "Plan Files (*.plan;*.pl1),*.plan;*.pl1"},
        {2699, "Could not find the file 'Material.dat'."},
        {2702, "ID,Sub Category,Floor,Size,Description,Count,Extra,Unit,Quantity,Price,% Markup,Labor,Total Cost,"
               "Supplier,Default,Code,Comment,Manufacturer,Equipment,Use"},
        {2703, "General,,,Foundation,Masonry,Subfloor,Framing,Siding,Exterior Trim,Roofing,Insulation,Flooring,"
               "Wall Board,Windows,Doors,Cabinets,Interior Trim,Fixtures,Appliance,Furniture,Electrical,Hardware,,,,"
               "Decks-Walks,Landscaping,Accessories"},
        {2848, "Cannot find"},
        {2080, "Lumber,I-Joist,Glulam,Eng. Lumber,LVL,Steel-I,Steel-Box,Solid Concrete,C-Channel,U-Channel"},
        {8884, "Unknown Material"},
        {8885, "unknown object"},
        {2086, "Master Window,pad,Open Master List File"},
        {2085, " Entry, Entries,None,Total:,All"},
        {2504, "Material List"},
        {8061, "Write Materials Export File"},
        {8076, "Subtotal: "},
        {8077, "Total: "},
        {2087, "< NEW ENTRY SPACE >,Colors,Pattern,Textures,Adjust color,Select texture,Backdrop,Backdrop"},
        {2760, "No hardware acceleration,Installed Client Driver, Mini-Client Driver"},
        {2756, "Block,Brick,Carpet,Concrete,Counters,Decking,Flooring,Framing"},
        {8770, "Defaults,Door,NULL,Window,Railing,Base Cabinet,Full Height Cabinet,Wall Cabinet"},
        {8771, "Shelf,Partition,Sunlight,Road,Sidewalk,Driveway,Road Marking,Fencing"},
        {8772, "Pony Wall,Door Schedule,Window Schedule,Cabinet Schedule,Fixture Schedule,Furniture Schedule"},
        {8773, "Electrical Schedule,Deck Railing,Electrical,General Cabinet,Foundation,Text,Callout,Marker"},
        {8774, "Camera,Dormer,Room Label,Room Finish Schedule,Plant Schedule,Rich Text,Revision Cloud,Soffit"},
        {2757, "Glass,Insulation,Metal,Misc,Paint/Colors,Paneling,Roofing,Sheet"},
        {2758, "Siding,Stone,Tile,Wallpaper,Wood,Yard,Fabric"},
        {2759, "Paint/Colors"},
        {2761, "Walls (Interior)/Soffits,Floor,Ceiling,Room Moldings,Window Sash,Doors (Exterior),Hardware,"
               "Foundation/Slab,Framing"},
        {2762, "Countertop,Cabinet,Cabinet Door/Drawer,Fixtures,Fixture Trim,Appliances,Appliance Trim,Furniture,"
               "Furniture Upholstery"},
        {2763, "Fireplace,Railings,Balusters,Stair Tread,Glass,Roof,Fascia,Exterior Trim,Terrain/Property Line"},
        {2764, "Electrical,Glass (Lights),,,Air Gap,Walls (Exterior),,Asphalt,Road Marking"},
        {2765, "Doors (Interior),Dirt,Water,Wall Covering,Fence,Accent Upholstery,Deck Planking"},
        {2853, "No Texture"},
        {2954, "Entire Sheet: "},
        {2955, "To Scale: "},
        {2114, "Import Backdrop File"},
        {8742, "Year(s)"},
        {8743, "Month(s)"},
        {8791, "Western USA, Eastern USA, Alaska, Hawaii, Western Canada, Eastern Canada, Australia, Europe, Mexico"},
        {2119, "-My Materials"},
        {2120, "-My Backdrops"},
        {2125, "New BackDrop"},
        {2121, "Custom Color"},
        {2827, " No Material"},
        {6670, "Display of Column Cannot be Changed"},
        {6671, "The display of the column you are trying to change cannot be changed here.\n\n"
               "You can change this in preferences and regenerate the material list."},
        {6057, "Material Description"},
        {2961, "The core library folder is not valid. It will be reset to the default core library folder.  "
               "If problems persist, please try re-installing the product."},
        {2963, "The backdrops folder is not valid. It will be reset to the default backdrops folder.  "
               "If problems persist, please try re-installing the product."},
        {2964, "The textures folder is not valid. It will be reset to the default textures folder.  "
               "If problems persist, please try re-installing the product."},
        {2965, "The images folder is not valid. It will be reset to the default images folder.  "
               "If problems persist, please try re-installing the product."},
        {2968, "The temporary folder is not valid. It will be reset to the default temporary folder. "
               "If problems persist, please try re-installing the product"},
        {8714, "Place Library Object"},
        {8965, "No Preview"},
        {10208, "Libraries"},
        {10209, "Backdrops"},
        {10210, "Images"},
        {10211, "Textures"},
        {10216, "Toolbars"},
        {10217, "Templates"},
        {10218, " Data"},
        {10219, "Archives"},
        {10220, "Hotkeys"},
        {10241, "Database Libraries"},
        {23501, "Open this plan file."},
        {7280, "An automatically saved file exists that is newer than the file you selected.\n\n"
               "Do you wish to use the automatically saved file?"},
        {7281, "Auto Save Recovery"},
        {7286, " has been modified. Do you wish to save it?"},
        {8810, "Reading File"},
        {8811, "File:"},
        {10106, "Elapsed Time: %1% seconds"},
        {3010, "Welcome to the "},
        {3011, "Completing the "},
        {8122, "Verdana Bold"},
        {10301, "_v10"},
        {2392, "Plan Files (*.plan),*.plan"},
        {2393, "Layout Files (*.layout),*.layout"},
        {8003, "Save Plan File"},
        {8906, "plan"},
        {10205, "Loaded template "},
        {10206, "Created new plan or layout using system defaults."},
        {8005, "Export Windows Metafile"},
        {2380, "SVG Pictures (*.svg),*.svg"},
        {10410, "Painting: "},
        {10411, " - "},
        {10412, "Target: "},
        {20043, "Click and drag to move the window on the screen."},
        // The prompts of the tools and one-shot commands of the edit toolbar.
        {107, "Place a box around part of your plan to be exported to a Windows Metafile."},
        {225, "Drag in view direction to display a glass house view of entire house."},
        {249, "Change selected line to an arc, or selected arc to a line."},
        {276, "Click on this to rotate walls to allowed angles, or to add allowed angles for these walls."},
        {289, "Open the view associated with this object."},
        {321, "Set the Material Painter to replace the material on an object's component."},
        {431, "Drag in view direction to display a camera view of entire house."},
        {445, "Add the selected object to the library."},
        {498, "Adjust the settings for the active camera."},
        {650, "Unmark this object and mark the next in this position."},
        {651, "Open this object for detailed modification."},
        {654, "Delete the selected object."},
        {663, "Center the selected object along the side of a room or on sink."},
        {834, "Add an elevation point to the terrain."},
        {20011, "Automatically generate a stairwell (open below room) above these stairs."},
        {20019, "Slow the move speed relative to the cursor for more accurate moving."},
        {20050, "Create a new image object."},
        {20077, "Create a new plant image."},
        {20216, "Create a new billboard (non-rotating) image object."},
        {23413, "Reverse direction of the wall, reversing wall layers."},
        {23424, "Switch back to main edit mode."},
        {23441, "Set the Material Painter to replace identical materials on an object."},
        {23442, "Set the Material Painter to replace identical materials in an object's room."},
        {23443, "Set the Material Painter to replace identical materials in an object's floor."},
        {23444, "Set the Material Painter to replace identical materials in an object's plan."},
        {23445, "Click this button to stay in this mode."},
        {23454, "Click to apply a material to an object(s)."},
        {23479, "Toggle Blend/Replace."},
        {23487, "Add the selected object to the library and specify the object type."},
        {2920, "Num Style..."},
        {2921, "Ang Style..."},
        {3046, "None"},
        {8048, " (D)"},
        {8068, "No Change"},
        {2074, "None (Transparent),Solid,Horiz. Hatch,Vert. Hatch,Angle Hatch,Angle2 Hatch,Cross Hatch,Angle Cross Hatch"},
        {2903, "Use Default"},
        {2215, "Arrow"},
        {2216, "Line Style"},
        {2217, "Fill Style"},
        {2218, "Moldings"},
        {2219, "Handrail"},
        {2220, "Label"},
        {2224, "Manufacturer"},
        {2069, "Define Material,General,Pattern,Texture,Render,Raytrace"},
        {2397, "Picture Files (*.jpg;*.bmp;*.png;*.gif;*.tif;*.pcx),*.jpg;*.bmp;*.png;*.gif;*.tif;*.pcx,"
               "JPEG Files (*.jpg),*.jpg,Bitmap Files (*.bmp),*.bmp,PNG Files (*.png),*.png,GIF Files (*.gif),*.gif,"
               "TIFF Files (*.tif),*.tif,PCX Files (*.pcx),*.pcx"},
        {2398, "Picture Files (*.jpg;*.bmp;*.png;*.tif;*.pcx),*.jpg;*.bmp;*.png;*.tif;*.pcx,JPEG Files (*.jpg),"
               "*.jpg,Bitmap Files (*.bmp),*.bmp,PNG Files (*.png),*.png,TIFF Files (*.tif),*.tif,PCX Files "
               "(*.pcx),*.pcx"},
        {2406, "AVI Files (*.AVI),*.AVI"},
        {2874, "Could not generate image to save"},
        {8066, "Export Picture File"},
        {8780, "Camera"},
        {8864, "Select Movie File"},
        {2910, "Select Texture File"},
        {2827, " No Material"},
        {2851, " No Change"},
        {2852, " Use Default"},
        {2840, "Can't create new material!"},
        {2841, "New Material"},
        {2842, "Copy Material"},
        {2843, "Material is currently being used!"},
        {2844, "Delete Material"},
        {2847, "Copy of"},
        {8761, "Material Name"},
        {8762, "In Use"},
        {2600, "Object Specification"},
        {2099, "Default,User,,Properties for ,multiple layers,no change,,,Name,Used,Disp,3D,Mat,Ref,Lock,Color,Style,Size"},
        {8824, "Layout Page Display Options"},
        {8826, "Display Options"},
        {8382, "New Layer Name"},
        {8383, "New Layer Name"},
        {8384, "New Layer"},
        {6445, "Layer"},
        {2601, "Materials"},
        {2833, "Default"},
        {2834, "Not Set!"},
        {2605, "Arrow Defaults"},
        {8394, "Transparency"},
        {8937, "default material"},
        {8938, "default tree"},
        {8939, "glass (day)"},
        {8940, "glass (night)"},
        {2845, "3D View"},
        {2846, "This 3D view cannot be drawn: OpenGL could not be set up for its window."},
        {2872, "Render..."},
        {2873, "OpenGL Error! Save your work!"},
        {2877, "Done:  "},
        {2879, "Processing... "},
        {2885, " surfaces"},
        {2887, "Processing Surfaces..."},
        {7250, "Drawing..."},
        {8354, "Drawing final view, hit ESC to cancel"},
        {8969, "Show Color"},
        {8970, "Interior"},
        {8971, "Exterior"},
        {2096, "Pitch ( x / 12),Pitch ( x / 1000)"},
        // The generic properties of cabinets.
        {2680, "Type* (Base Wall Soffit Etc.),Class* (End - Radius End - Penn Radius - Angle Front),Is a Corner "
               "Cabinet*,Corner Cabinet Has Diagonal Face,Width,Depth,Height,Floor to Bottom"},
        {2681, "Countertop Thickness,Countertop Overhang,Custom Countertop,Flat Sides,Backsplash Height,Backsplash "
               "Thickness,Backsplash at Sides,Toe Kick Area Height"},
        {2682, "Toe Kick Area Depth,Back Toe Area Present,Same Containing Room*,Drawer Count*,Has Double Drawers*,Has "
               "Doors*,Door Style (Plain Framed Library)"},
        {2683, "Cutting Board*,Undercounter Appliance*,Contains Oven*,Door/Drawers on Back Side,Stile Between Double "
               "Doors,Glass Doors,Doors Are Inset,Plain Door/Drawer Bevel Amount"},
        {2684, "Lazy Susan,Has Appliance or Sink*,Countertop Material,Cabinet Material,Backsplash Material,Glass "
               "Material"},
        {2685, "Drawer/Slab Door Material,Library Door Frame Material,Library Door Panel Material,Door Handle,Drawer "
               "Handle,Hinges,Handle in From Door Edge,Handle Down From Door Top For Base - Up From Bottom For Wall"},
        {2686, "Hinge Center in From Door Top & Bottom,Set of Moldings,Moldings Material,Drawer/Door Configuration,"
               "Front Pilaster,Corner Pilaster,Leg Support,Flat Corner Width"},
    };
    // Returned by reference, so a lookup does not copy the several hundred entries. The map is
    // const, so a lookup cannot add an entry by accident: operator[] does not compile on it, and
    // the functions below use find and count instead.
    return strings;
}

} // namespace

// Lets a caller test an id first, without the assertion report of loadResourceString or the
// exception of loadResourceStringOrThrow. It tells only that the id has an entry, not that there
// is anything to see in it: id 11 holds a single space and still answers true.
bool hasResourceString(int id)
{
    return table().count(id) != 0;
}

// Gives the whole text as stored. Separators, the '&' in names such as "&File", spaces at either
// end and placeholders all stay in: 2228 comes back with its %1% unfilled, and 2098 as the one
// text "About,More Information". Filling and splitting are left to the caller, who gets a copy and
// may change it without touching the table.
std::string loadResourceString(int id)
{
    const auto found = table().find(id);
    if (found == table().end()) {
        // An unknown id counts as a failed assertion, so it is reported before the empty text goes
        // back. __LINE__ passes the number of this very line, which moves when lines are added
        // above it, so a reported number must be looked up in the source that the program was
        // built from.
        getMessagingSystem().assertionFailed("AppMgr", __LINE__, -1, "false");
        // When the report returns, the caller gets an empty string and cannot tell it from a
        // stored text that is empty. A caller to whom the difference matters asks
        // hasResourceString first. showStatusText does not, so an unknown positive id there writes
        // an empty text to the status bar.
        return {};
    }
    return found->second;
}

// Reads count items from consecutive ids as if their texts were one long list. The end of a text
// ends an item just as a separator does: split at ',', 2756 and 2757 hold eight items each, so
// item 8, counted from 0, is "Glass", the first of 2757. The ids of such a list must therefore
// follow each other with no foreign id between them, and a separator added to one text moves all
// later items by one place.
void loadStringList(int firstId, int count, char separator, std::vector<std::string>& list)
{
    // Counts down across all the ids and falls by one for each item added, so exactly count items
    // are appended, or none when count is 0 or negative. They go after whatever the list already
    // holds; a caller who wants these items alone passes an empty list.
    int wanted = count;
    // The number of items ends the loop, not a last id, so the caller need not know how many ids
    // the list covers. Each pass adds at least one item, either an empty one for a missing id or
    // the first piece of a text, so wanted reaches 0 even across a long gap in the ids.
    for (int id = firstId; wanted > 0; ++id) {
        const auto found = table().find(id);
        // A missing id takes up one place as an empty item, and reading goes on with the next id.
        // There is no 2097, so four items from 2096, split at ',', are "Pitch ( x / 12)", "Pitch (
        // x / 1000)", an empty item and "About" from 2098. No report is made, so a mistyped first
        // id shows up only as empty or shifted items.
        if (found == table().end()) {
            list.emplace_back();
            --wanted;
            continue;
        }
        // The table holds plain character pointers; the copy supplies find and substr, and the
        // pieces pushed below are copies again, so the list does not depend on this local string.
        const std::string text = found->second;
        std::string::size_type start = 0;
        // Testing wanted here as well stops the split in the middle of a text once enough items
        // are taken, and the rest is dropped: one item from 2098 is just "About". Without the test
        // the whole text would be added, giving the caller more than count items.
        while (wanted > 0) {
            // Empty pieces are kept, since items are found by their place: 2703 begins
            // "General,,,Foundation", which gives "General", two empty items and "Foundation" as
            // item 3. Spaces next to a separator are kept too, so 2085 starts with " Entry" and "
            // Entries".
            const std::string::size_type end = text.find(separator, start);
            // Traced on 2098 with ',': the first separator is at 5, so 5 characters from 0 give
            // "About". Then start is 6, find answers npos, and the rest of the text, "More
            // Information", is the last piece. A text without a separator takes this last path at
            // once and gives one item.
            list.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            --wanted;
            // The last piece has no separator after it. Going on from here would set start to npos
            // + 1, which wraps round to 0, and the same text would be read again from its
            // beginning until wanted ran out.
            if (end == std::string::npos) {
                break;
            }
            // Steps over the separator. When that was the last character of the text, start equals
            // the length, which find and substr both accept, and one more empty item follows.
            // Split at '%', 3006 ends in a separator and gives five items, the last one empty,
            // while 3001 gives four.
            start = end + 1;
        }
    }
}

// Suits a caller that cannot go on with an empty text: a missing id leaves the function as an
// exception, and nothing goes to the messaging system. For an id that is present the result is the
// same as that of loadResourceString.
std::string loadResourceStringOrThrow(int id)
{
    const auto found = table().find(id);
    if (found == table().end()) {
        // The id goes into the message, as in "stringID 42 not found", so a handler that logs
        // what() shows which text was wanted. The exception must be caught by someone: let out of
        // a static initialiser or of an ordinary destructor, it ends the program.
        throw std::runtime_error("stringID " + std::to_string(id) + " not found");
    }
    return found->second;
}

// Finds one item, counted from 0, by reading the list up to it. From 2036 with ',', index 1 gives
// "Attic" and index 6 gives "Floor". An index past the end of the first text is not refused but
// runs on into the next id: 2098 has two items, so index 2 from there gives "Default", the first
// item of 2099.
std::string getStringListItem(int firstId, size_t index, char separator)
{
    std::vector<std::string> list;
    // One more than the index is the smallest count that includes the wanted item, which then
    // stands last: index 6 asks for 7 items. The items before it are built and thrown away on each
    // call, so code that needs many items of a list does less work with a single call of
    // loadStringList.
    loadStringList(firstId, static_cast<int>(index) + 1, separator, list);
    // Gaps in the ids do not lead here, because loadStringList fills them with empty items and
    // still delivers the full count. The list is too short only when the index does not fit the
    // int count: the largest size_t turns into -1, the count becomes 0 and the list stays empty.
    // The test keeps the access at the end inside the list.
    if (list.size() <= index) {
        getMessagingSystem().assertionFailed("AppMgr", __LINE__, -1, "list.size() > index");
        return {};
    }
    return list[index];
}

// Joins texts into the form that the Windows file dialogs read: description and pattern in turn,
// each ended by a NUL, with one more NUL to close the list. 2392 alone becomes "Plan Files
// (*.plan)", NUL, "*.plan", NUL, NUL, which is 28 characters. The NULs lie inside the std::string
// and size() counts them, so copy the result by its length: taken as a plain C string it ends
// after the first description.
std::string getFileFilter(int firstId, int count)
{
    std::string filter;
    // Here count is a number of ids, not of items as in loadStringList: 2392 with a count of 2
    // takes the plan and layout filters, while 2397 with a count of 1 already brings seven pairs.
    // With a count of 0 or below the loop does not run and the result is just the closing NUL.
    for (int id = firstId; id < firstId + count; ++id) {
        // A missing id is reported by this call and adds an empty text. The NUL put after it then
        // directly follows the one of the text before, and a dialog takes two NULs in a row for
        // the end of the list, so the filters of later ids would not appear.
        filter += loadResourceString(id);
        // Added as a single char on purpose of length: the literal "\0" would be read as an empty
        // C string and add nothing, and two texts would run together.
        filter += '\0';
    }
    // Each comma becomes a NUL, so neither a description nor a pattern may contain one. Several
    // patterns of the same filter are joined with ';' instead, as in 2390, where "*.plan;*.pl1"
    // stays whole. One character replaces another, so the length does not change and the NULs
    // already added between the texts are left as they are.
    for (char& c : filter) {
        if (c == ',') {
            c = '\0';
        }
    }
    // Makes the second NUL in a row that marks the end of the list. The terminator that
    // std::string keeps behind its characters is no substitute, because size() leaves it out and a
    // copy made by length would lose it.
    filter += '\0';
    return filter;
}
